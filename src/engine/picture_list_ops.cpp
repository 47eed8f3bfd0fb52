/*
 * Edits the album's picture list in place: appending, setting animation codes, shuffling, bulk
 * animation changes and caption arrangements. Every code change goes through
 * set_picture_animation, which keeps animationIndex and animationName in step. Shuffling leaves
 * each position's animation where it is, and randomising or applying one code to all gives
 * position 0 ANIM_NONE. arrange_captions walks the pictures in order with a rule table in which
 * each caption position follows from the one before.
 */
#include "engine/picture_list_ops.h"

#include <algorithm>
#include <array>

#include "animations/catalogue.h"
#include "engine/picture_list.h"
#include "model/picture_item.h"
#include "support/text.h"

namespace corvane {

namespace {

// Draws codes in the animation range until one differs from `other`.
int random_code(std::mt19937& random, int other) {
    std::uniform_int_distribution<int> codes(RANDOM_ANIMATION_FIRST, RANDOM_ANIMATION_LAST);
    int code;
    do code = codes(random);
    while (code == other);
    return code;
}

// Caption positions: 0..3 the corners at the edge, 4 middle bottom, 5..8 the corners inset.
struct ArrangementRule {
    std::array<int, 9> start;      // the first picture's position for each old one
    std::array<int, 9> successor;  // the next picture's position after each one
};

// Indexed by CaptionArrangement's value, so the rows follow the enum's order; middle_bottom has no
// row and is handled before any lookup.
constexpr ArrangementRule ARRANGEMENT_RULES[] = {
    {{0, 1, 2, 3, 1, 0, 1, 2, 3}, {3, 2, 1, 0, 4, 5, 6, 7, 8}},  // edge, diagonal
    {{0, 1, 2, 3, 1, 0, 1, 2, 3}, {1, 2, 3, 0, 4, 5, 6, 7, 8}},  // edge, round
    {{5, 6, 7, 8, 6, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 8, 7, 6, 5}},  // inset, diagonal
    {{5, 6, 7, 8, 6, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 6, 7, 8, 5}},  // inset, round
};

int looked_up(const std::array<int, 9>& table, int location) {
    // A location outside 0..8 passes through unchanged.
    return location >= 0 && location < 9 ? table[location] : location;
}

}  // namespace

bool is_droppable_picture_name(std::string_view name) {
    // A plain suffix test, so a name such as "xjpg" passes as well.
    static constexpr std::string_view SUFFIXES[] = {"jpg", "jpeg", "png", "gif", "bmp", "tbi"};
    return std::any_of(std::begin(SUFFIXES), std::end(SUFFIXES),
                       [&](std::string_view suffix) { return ends_with_ignore_case(name, suffix); });
}

void append_picture(Album& album, const FontTable& fonts, const std::string& path, bool fromGif,
                    std::mt19937& random) {
    // The code is chosen before push_back, so new_picture_code compares with the previous last
    // picture and not the new one.
    const int code = new_picture_code(album, random, fromGif);
    album.pictures.push_back(new_image_item(path, album.settings, fonts));
    set_picture_animation(album, static_cast<int>(album.pictures.size()) - 1, code);
}

void set_picture_animation(Album& album, int position, int code) {
    // at() throws std::out_of_range for a bad position.
    ImageItem& item = album.pictures.at(position);
    item.animationIndex = code;
    item.animationName = animation_name_of(code);
}

std::vector<int> shuffle_pictures(Album& album, std::mt19937& random) {
    const int n = static_cast<int>(album.pictures.size());
    std::vector<int> order;
    std::vector<bool> drawn(n, false);
    if (n > 0) {
        std::uniform_int_distribution<int> positions(0, n - 1);
        // Draws n−1 distinct old positions by rejection, and the one never drawn goes last.
        // Example: n = 3 with draws 2 then 0 gives order {2, 0, 1}.
        for (int k = 0; k < n - 1; ++k) {
            int r;
            do r = positions(random);
            while (drawn[r]);
            drawn[r] = true;
            order.push_back(r);
        }
        order.push_back(static_cast<int>(std::find(drawn.begin(), drawn.end(), false) - drawn.begin()));
    }
    std::vector<ImageItem> shuffled;
    shuffled.reserve(n);
    for (int k = 0; k < n; ++k) {
        ImageItem item = album.pictures[order[k]];
        // The animation fields come from the picture that was at position k, so each position
        // keeps its animation.
        item.animationIndex = album.pictures[k].animationIndex;
        item.animationName = album.pictures[k].animationName;
        shuffled.push_back(std::move(item));
    }
    album.pictures = std::move(shuffled);
    return order;
}

void randomise_animations(Album& album, std::mt19937& random) {
    int previous = ANIM_NONE;
    for (int position = 0; position < static_cast<int>(album.pictures.size()); ++position) {
        // Each code differs from the previous position's; position 0 always gets ANIM_NONE.
        previous = position == 0 ? ANIM_NONE : random_code(random, previous);
        set_picture_animation(album, position, previous);
    }
}

void apply_animation_to_all(Album& album, int code) {
    for (int position = 0; position < static_cast<int>(album.pictures.size()); ++position)
        set_picture_animation(album, position, position == 0 ? ANIM_NONE : code);
}

void arrange_captions(Album& album, CaptionArrangement arrangement) {
    int given = 0;
    for (std::size_t position = 0; position < album.pictures.size(); ++position) {
        int& location = album.pictures[position].caption.position;
        if (arrangement == CaptionArrangement::middle_bottom) {
            location = 4;
            continue;
        }
        const ArrangementRule& rule = ARRANGEMENT_RULES[static_cast<int>(arrangement)];
        // Only the first picture's old location is read. Example with edge_round and a first
        // caption at 2: start gives 2, then successor gives 3, 0, 1, 2 for the pictures after it.
        given = position == 0 ? looked_up(rule.start, location) : looked_up(rule.successor, given);
        location = given;
    }
}

}  // namespace corvane
