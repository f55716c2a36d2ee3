/*
 * Holds the fixed XML of every workbook part that does not depend on the quote, with each part's
 * name inside the archive; kWorksheetName names the one part whose text is not held here. The
 * texts point at one another. The content types list the part names with a leading slash, the
 * package relationships lead to the workbook, and the workbook relationships lead to the worksheet
 * and styles by paths relative to xl/. In the styles, each cellXfs entry picks a font, fill and
 * border by index into the lists above it, and every count attribute equals its number of entries.
 */
#pragma once

#include <string_view>

namespace rudi::xlsx {

// The five parts of every workbook that do not depend on the quote, in archive order before
// the worksheet.
inline constexpr std::string_view kContentTypesName = "[Content_Types].xml";
// _rels/.rels is the package's root relationships part, which a reader consults first to find the
// main document.
inline constexpr std::string_view kPackageRelsName = "_rels/.rels";
// The relationships of xl/workbook.xml live beside it under xl/_rels, named after the part with
// .rels added.
inline constexpr std::string_view kWorkbookRelsName = "xl/_rels/workbook.xml.rels";
// The part that rId1 of the package relationships targets.
inline constexpr std::string_view kWorkbookName = "xl/workbook.xml";
// Cell formats here are numbered from 0 in cellXfs order, so a worksheet's s="6" means the seventh
// entry, the one using number format 4 and border 1.
inline constexpr std::string_view kStylesName = "xl/styles.xml";
// Must match the PartName override and, taken relative to xl/, the worksheet relationship's
// target.
inline constexpr std::string_view kWorksheetName = "xl/worksheets/sheet1.xml";

// Parts ending in .rels and .xml get default types by extension. The workbook, styles and
// worksheet each need an override, since the generic xml type would not identify them.
inline constexpr std::string_view kContentTypesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "  <Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    "  <Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
    "  <Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>\n"
    "  <Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>\n"
    "  <Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>\n"
    "</Types>";

// rId1, of type officeDocument, marks xl/workbook.xml as the main part.
inline constexpr std::string_view kPackageRelsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "  <Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>\n"
    "</Relationships>";

// Targets are relative to the xl folder where workbook.xml sits. rId1 is the id that the sheet
// entry in kWorkbookXml names.
inline constexpr std::string_view kWorkbookRelsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "  <Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>\n"
    "  <Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>\n"
    "</Relationships>";

// A single sheet named Quote. Its r:id ties it to the worksheet relationship rId1 in
// kWorkbookRelsXml.
inline constexpr std::string_view kWorkbookXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">\n"
    "  <sheets><sheet name=\"Quote\" sheetId=\"1\" r:id=\"rId1\"/></sheets>\n"
    "</workbook>";

// Cell formats 1 to 6 are the looks the worksheet cells name by their index (CellStyle).
inline constexpr std::string_view kStylesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n"
    "  <numFmts count=\"1\"><numFmt numFmtId=\"4\" formatCode=\"#,##0.00\"/></numFmts>\n"
    "  <fonts count=\"4\">\n"
    "    <font><sz val=\"10\"/><name val=\"Arial\"/></font>\n"
    "    <font><b/><sz val=\"18\"/><name val=\"Arial\"/><color rgb=\"FF111111\"/></font>\n"
    "    <font><sz val=\"10\"/><name val=\"Arial\"/><color rgb=\"FF555555\"/></font>\n"
    "    <font><b/><sz val=\"10\"/><name val=\"Arial\"/><color rgb=\"FFFFFFFF\"/></font>\n"
    "  </fonts>\n"
    "  <fills count=\"4\">\n"
    "    <fill><patternFill patternType=\"none\"/></fill>\n"
    "    <fill><patternFill patternType=\"gray125\"/></fill>\n"
    "    <fill><patternFill patternType=\"solid\"><fgColor "
    "rgb=\"FF242424\"/></patternFill></fill>\n"
    "    <fill><patternFill patternType=\"solid\"><fgColor "
    "rgb=\"FFEDEDED\"/></patternFill></fill>\n"
    "  </fills>\n"
    "  <borders count=\"2\">\n"
    "    <border><left/><right/><top/><bottom/><diagonal/></border>\n"
    "    <border><left style=\"thin\"><color rgb=\"FFD8D8D8\"/></left><right style=\"thin\">"
    "<color rgb=\"FFD8D8D8\"/></right><top style=\"thin\"><color rgb=\"FFD8D8D8\"/></top>"
    "<bottom style=\"thin\"><color rgb=\"FFD8D8D8\"/></bottom></border>\n"
    "  </borders>\n"
    "  <cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>\n"
    "  <cellXfs count=\"7\">\n"
    "    <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>\n"
    "    <xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>\n"
    "    <xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>\n"
    "    <xf numFmtId=\"0\" fontId=\"3\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
    "applyFill=\"1\" applyBorder=\"1\"/>\n"
    "    <xf numFmtId=\"0\" fontId=\"0\" fillId=\"3\" borderId=\"1\" xfId=\"0\" applyFill=\"1\" "
    "applyBorder=\"1\"/>\n"
    "    <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" "
    "applyBorder=\"1\"/>\n"
    "    <xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyBorder=\"1\"/>\n"
    "  </cellXfs>\n"
    "  <cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
    "</cellStyles>\n"
    "</styleSheet>";

}  // namespace rudi::xlsx
