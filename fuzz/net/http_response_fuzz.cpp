// Feeds a server's answer to the response reader in reads of varying sizes.
// Input: one control byte (bit 0: keep-alive, bit 1: the data ends with a
// time-out instead of a close, the rest seeds the read sizes), then the
// answer's bytes. Whenever the answer is read successfully both in varied
// pieces and in reads as large as allowed, the two bodies must agree.
#include "net/http_response.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using corvane::Received;

corvane::Receiver pieces_of(std::string_view data, uint32_t seed, bool ends_with_timeout) {
    return [data, seed, ends_with_timeout](char* destination, std::size_t capacity) mutable -> Received {
        if (data.empty()) return ends_with_timeout ? Received{-1, 11} : Received{0, 0};
        std::size_t count = std::min(capacity, data.size());
        if (seed != 0) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            if (seed % 4 != 0) count = std::min<std::size_t>(count, 1 + seed % 97);
        }
        std::memcpy(destination, data.data(), count);
        data.remove_prefix(count);
        return {static_cast<long>(count), 0};
    };
}

void check(const corvane::HttpReadOutcome& outcome) {
    const corvane::HttpResponse& response = outcome.response;
    if (!outcome.redirect.empty()) {  // not an answer yet: the client follows it
        if (response.ok || response.errorCode != 0 || !response.body.empty()) __builtin_trap();
        return;
    }
    if (response.ok != (response.errorCode == 0)) __builtin_trap();
    if (!response.ok && response.errorMessage.empty()) __builtin_trap();
    if (static_cast<long long>(response.body.size()) > corvane::HTTP_BODY_LIMIT) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t control = data[0];
    std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);
    bool keep_alive = (control & 1) != 0;
    bool timeout = (control & 2) != 0;

    corvane::HttpReadOutcome varied =
        corvane::http_read_response("http://h.com/a/b", keep_alive, pieces_of(answer, 0x9E3779B9u ^ control, timeout));
    corvane::HttpReadOutcome whole = corvane::http_read_response("http://h.com/a/b", keep_alive, pieces_of(answer, 0, timeout));
    check(varied);
    check(whole);
    if (varied.response.ok && whole.response.ok && varied.response.body != whole.response.body) __builtin_trap();
    return 0;
}
