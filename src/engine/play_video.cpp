#include "engine/play_video.h"

#include <chrono>
#include <cstdio>

#include "platform/browser.h"
#include "platform/process.h"
#include "support/files.h"
#include "support/language.h"
#include "support/text.h"

namespace corvane {

namespace {

// Escapes all five HTML special characters, so the text fits both element content and quoted
// attribute values.
std::string html_escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

bool is_unreserved_in_path(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// file:// and the path's bytes, every byte outside the unreserved set and '/' as %XX.
std::string file_url_of(std::string_view absolutePath) {
    std::string url = "file://";
    // Each byte is tested on its own, so a multibyte UTF-8 character becomes several %XX; for
    // example a space becomes %20 and '/' stays.
    for (unsigned char c : absolutePath) {
        if (is_unreserved_in_path(c)) {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            // Four bytes hold '%', two hex digits and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

std::string player_link(const std::string& playerPageUrl) {
    // Without an address the player's name is shown in red with no link.
    if (playerPageUrl.empty()) return "<span style='color:red'>射手影音</span>";
    return "<a href=\"" + html_escaped(playerPageUrl) + "\" target='_blank' style='color:red'>射手影音</a>";
}

}  // namespace

std::string default_video_player() {
    auto answer = run_and_capture({"xdg-mime", "query", "default", "video/mp4"}, 4096);
    // A failed query gives "", and an answer of only whitespace trims to "", which callers read as
    // no player.
    if (!answer) return "";
    return std::string(trim(*answer));
}

std::string play_page_html(const std::string& videoPath, const std::string& playerPageUrl) {
    std::string page =
        "<!DOCTYPE HTML><html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
        "<title>";
    // Only the file name part goes into the title, escaped so that characters such as '<' in it
    // cannot break the markup.
    page += html_escaped(file_name_part(videoPath));
    page +=
        "</title><style>body{padding:0px;margin-top:32px;text-align:center;background-color:#000000;}"
        "</style></head><body>"
        "<select name=\"bgc\" style=\"float:right; margin-right:32px;\" onChange=\"if(this.selectedIndex == 0)"
        "{document.body.style.backgroundColor='#000000';}else{document.body.style.backgroundColor='#FFFFFF';}\">"
        "<option>";
    page += translated("黑色背景");
    page += "</option><option>";
    page += translated("白色背景");
    page += "</option></select><video controls autoplay src=\"";
    // The path goes into the URL as given, so the URL points at the file only when the path is
    // already absolute.
    page += file_url_of(videoPath);
    page += "\"><font color=red>";
    page += translated("当前浏览器不支持播放mp4视频，支持的浏览器有360极速浏览器、搜狗浏览器、QQ浏览器等。");
    page += "<br><br>";
    // The link is inserted after translation and is not escaped, because it is markup built by
    // player_link.
    page += translated_with(N_("您也可以下载 %s 来播放视频。"), player_link(playerPageUrl));
    page += "</font></video></body></html>\n";
    return page;
}

Status write_play_page(const std::string& pagePath, const std::string& videoPath,
                       const std::string& playerPageUrl) {
    return write_file_atomic(pagePath, play_page_html(videoPath, playerPageUrl));
}

VideoViewing open_video_for_viewing(const std::string& videoPath, const std::string& dataDir,
                                    const std::string& playerPageUrl) {
    // Long enough for the desktop to find no program for a file, short enough not to be felt.
    constexpr auto OPENING_GRACE = std::chrono::milliseconds(2000);
    // The video is opened directly only when a default player exists; a false from
    // open_and_confirm moves on to the page.
    if (!default_video_player().empty() && open_and_confirm(videoPath, OPENING_GRACE))
        return VideoViewing::opened_with_player;
    const std::string page = dataDir + "/" + PLAY_PAGE_NAME;
    // A page that cannot be written ends the attempt without trying the folder.
    if (!write_play_page(page, videoPath, playerPageUrl).ok()) return VideoViewing::play_page_failed;
    if (open_and_confirm(page, OPENING_GRACE)) return VideoViewing::opened_play_page;
    // The folder is the last resort, and its failure is reported as nothing_opened.
    return open_and_confirm(std::string(folder_part(videoPath)), OPENING_GRACE) ? VideoViewing::opened_folder
                                                                                : VideoViewing::nothing_opened;
}

}  // namespace corvane
