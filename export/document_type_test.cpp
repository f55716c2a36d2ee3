/*
 * Checks that parse_document_type matches "boq" exactly. Other case, spaces or extra letters all
 * fall back to the Indicative Quote.
 */
#include "export/document_type.h"

#include <gtest/gtest.h>

namespace rudi {
namespace {

TEST(DocumentType, OnlyTheExactTextBoqSelectsTheBoqAdvice) {
    EXPECT_EQ(parse_document_type("boq"), DocumentType::BoqAdvice);
    for (const char* text : {"indicative", "", "BOQ", "Boq", "boq ", " boq", "boqs"}) {
        EXPECT_EQ(parse_document_type(text), DocumentType::IndicativeQuote) << text;
    }
}

}  // namespace
}  // namespace rudi
