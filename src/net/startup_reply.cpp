/*
 * Parses the start-up reply: read_startup_reply makes the body valid UTF-8, splits off at most ten
 * '^'-separated fields without their line endings, and sets only the StartupReply members whose
 * fields are present. leading_integer and leading_fraction read numbers leniently from the start
 * of a field.
 */
#include "net/startup_reply.h"

#include "net/http_header.h"
#include "support/encoding.h"
#include "support/text.h"

#include <charconv>
#include <climits>
#include <vector>

namespace corvane {

namespace {

inline constexpr std::size_t STARTUP_FIELDS = 10;

// Reply fields 5 to 9 give these caption margins, in this order.
inline constexpr std::array<std::size_t, 5> MARGIN_OF_FIELD = {4, 3, 2, 1, 0};

std::string_view without_line_end(std::string_view field) {
    while (!field.empty() && (field.back() == '\r' || field.back() == '\n')) field.remove_suffix(1);
    return field;
}

std::string_view after_blanks(std::string_view text) {
    while (!text.empty() && is_text_whitespace(text.front())) text.remove_prefix(1);
    // One '+' after the blanks is dropped because from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

int leading_integer(std::string_view text) {
    text = after_blanks(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text beyond long long's range is clamped to INT_MIN or INT_MAX by its sign; text that does
    // not start with a number gives 0.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
    if (error != std::errc() || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

double leading_fraction(std::string_view text) {
    text = after_blanks(text);
    double value = 0;
    // The fixed format stops before an exponent, so "2.5e-1" reads as 2.5.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return error == std::errc() ? value : 0.0;
}

StartupReply read_startup_reply(std::string_view body) {
    StartupReply reply;
    std::string text = valid_utf8(body);
    std::vector<std::string_view> fields;
    std::optional<std::string_view> cursor = std::string_view(text);
    while (fields.size() < STARTUP_FIELDS) {
        std::optional<std::string_view> field = next_token(cursor, "^");
        if (!field) break;
        fields.push_back(without_line_end(*field));
    }
    auto field = [&](std::size_t index) -> std::optional<std::string_view> {
        if (index < fields.size()) return fields[index];
        return std::nullopt;
    };
    if (auto status = field(0)) reply.status = std::string(*status);
    if (auto mode = field(2)) reply.importMode = leading_integer(*mode);
    if (auto url = field(3)) reply.shopDataUrl = cut_text(*url, SHOP_DATA_URL_MAX);
    if (auto mode = field(4)) reply.dialogMode = leading_integer(*mode);
    // Field 9 existing means fields 5 to 8 exist too, so all five margins are read; a shorter
    // reply leaves the margins unchanged.
    if (field(9)) {
        std::array<float, 5> margins{};
        for (std::size_t i = 0; i < MARGIN_OF_FIELD.size(); ++i) {
            margins[MARGIN_OF_FIELD[i]] = static_cast<float>(leading_fraction(*field(5 + i)));
        }
        reply.margins = margins;
    }
    return reply;
}

}  // namespace corvane
