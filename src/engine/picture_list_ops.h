#pragma once
// The operations on the album's picture list that the picture strip offers
// beside those of picture_list.h: appending an admitted picture, shuffling,
// animations one by one and in bulk, caption arrangements. Qt-free; the
// album is changed on the caller's thread only.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"
#include "model/font_table.h"
#include "support/result.h"

namespace corvane {

// A dropped file is tried when its name ends, in any letter case, with jpg,
// jpeg, png, gif, bmp or tbi (a plain suffix: no dot is needed).
bool is_droppable_picture_name(std::string_view name);

// Appends an admitted picture (admit_picture) with its new caption and its
// code (new_picture_code).
void append_picture(Album& album, const FontTable& fonts, const std::string& path, bool fromGif,
                    std::mt19937& random);

void set_picture_animation(Album& album, int position, int code);

// Puts the pictures in a random order; the animations stay with the
// positions. Returns, for each new position, the picture's old position.
std::vector<int> shuffle_pictures(Album& album, std::mt19937& random);

// The first picture without animation, every other a random one that
// differs from the one before it.
void randomise_animations(Album& album, std::mt19937& random);

// `code` on every picture but the first, which has none.
void apply_animation_to_all(Album& album, int code);

enum class CaptionArrangement { edge_diagonal, edge_round, inset_diagonal, inset_round, middle_bottom };
void arrange_captions(Album& album, CaptionArrangement arrangement);

}  // namespace corvane
