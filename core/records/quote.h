/*
 * Plain records of a quote: a quote holds ordered sections, each holding ordered line items with a
 * quantity and a price. QuoteSummary and QuoteTombstone are separate small records that carry a
 * quote id.
 */
#pragma once

#include <string>
#include <vector>

namespace rudi {

struct LineItem {
    std::string id;
    std::string code;
    std::string item;
    std::string supplier;
    std::string url;
    double quantity = 0.0;
    double price = 0.0;
    // Defaulted equality compares every member in order, and the doubles by value, so -0.0
    // compares equal to 0.0.
    bool operator==(const LineItem&) const = default;
};

struct QuoteSection {
    std::string id;
    std::string title;
    std::vector<LineItem> items;
    bool operator==(const QuoteSection&) const = default;
};

struct Quote {
    std::string id;
    std::string title;
    std::string code;
    std::string currency;
    std::string createdAt;
    std::string updatedAt;
    std::vector<QuoteSection> sections;
    bool operator==(const Quote&) const = default;
};

struct QuoteSummary {
    std::string id;
    std::string title;
    std::string code;
    std::string currency;
    double grandTotal = 0.0;
    std::string updatedAt;
};

struct QuoteTombstone {
    std::string id;
    std::string deletedAt;
};

}  // namespace rudi
