/*
 * Renders a quote as a finished PDF file: BOQ advice goes on a landscape page builder with its
 * layout, and any other type goes on a portrait one with the indicative layout. Without a date
 * argument it uses the export date text of the current time.
 */
#include "export/quote_pdf.h"

#include "export/export_date.h"
#include "export/pdf_builder.h"
#include "export/pdf_layouts.h"

namespace rudi::pdf {

std::string render_quote_pdf(const Quote& quote, DocumentType document_type) {
    return render_quote_pdf(quote, document_type,
                            export_date_text(std::chrono::system_clock::now()));
}

std::string render_quote_pdf(const Quote& quote, DocumentType document_type,
                             std::string_view date) {
    if (document_type == DocumentType::BoqAdvice) {
        PdfBuilder pdf(kLandscapeWidth, kLandscapeHeight, true);
        draw_boq_advice(pdf, quote, date);
        return pdf.finish_document();
    }
    PdfBuilder pdf(kPortraitWidth, kPortraitHeight, false);
    draw_indicative_quote(pdf, quote, date);
    return pdf.finish_document();
}

}  // namespace rudi::pdf
