#pragma once
// The records the maker's services and the shops deliver, and how the product
// import is set: plain data shared by the network code and the engine's contract.
#include <array>
#include <optional>
#include <string>

namespace corvane {

// Layout A: `shopDataUrl` is a prefix the item number is appended to.
// Layout B: `shopDataUrl` is a template with one "%s" for the item number.
enum class ProductLayout { A, B };

// How the import works; the start-up reply may change it once.
struct ProductImportSettings {
    int importMode = 0;       // 1: the direct way; 2: the import is hidden; otherwise the service way
    std::string shopDataUrl;  // at most 127 bytes
    int dialogMode = 1;       // 3: all three picture types offered; otherwise main pictures only
    ProductLayout layout = ProductLayout::B;
};

inline constexpr int IMPORT_MODE_DIRECT = 1;
inline constexpr int IMPORT_MODE_HIDDEN = 2;
inline constexpr int DIALOG_MODE_ALL_TYPES = 3;

// A message box the import ends with.
enum class MessageIcon { Error, Warning };
struct ImportMessage {
    std::string caption;  // "错误" or "提示"
    MessageIcon icon = MessageIcon::Warning;
    std::string text;
};

struct ProductDownloadOutcome {
    int added = 0;              // files handed to picture_ready
    bool limitReached = false;  // the album filled up before the last address
    bool stopped = false;
};

struct ProductImportOutcome {
    std::optional<ImportMessage> message;  // to show at the end, if any
    bool downloaded = false;  // the download step ran: the caller refreshes the list tail
    ProductDownloadOutcome downloads;
};

// The start-up service's reply (read_startup_reply).
struct StartupReply {
    std::string status;                 // field 0, compared exactly
    std::optional<int> importMode;      // field 2 (a text that is no number gives 0)
    std::optional<std::string> shopDataUrl;  // field 3, cut to SHOP_DATA_URL_MAX bytes
    std::optional<int> dialogMode;      // field 4
    // Fields 5 to 9 (bottom-centre, left, right, top, bottom), present only
    // when field 9 arrived. Ordered here as the album's caption margins:
    // bottom, top, right, left, bottom-centre.
    std::optional<std::array<float, 5>> margins;
};

}  // namespace corvane
