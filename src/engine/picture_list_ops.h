#pragma once
// The operations on the album's picture list that the picture strip offers:
// admitting a picture file, appending it, removing, moving, shuffling,
// animations one by one and in bulk, caption arrangements. Qt-free; the
// album is changed on the caller's thread only. admit_picture may run on any
// thread.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "image/image.h"
#include "model/album.h"
#include "model/font_table.h"
#include "support/result.h"

namespace corvane {

// Recognises the file and makes its 144 x 144 list icon. The error message is
// the report for the information window ("" for a failure not reported).
Result<Thumbnail> admit_picture(const std::string& path, const std::string& siteAddress);

// A dropped file is tried when its name ends, in any letter case, with jpg,
// jpeg, png, gif, bmp or tbi (a plain suffix: no dot is needed).
bool is_droppable_picture_name(std::string_view name);

// The animation a new picture gets: none for a GIF frame and for the first
// picture, else a random one other than the last picture's.
int new_picture_code(const Album& album, bool fromGif, std::mt19937& random);

// Appends an admitted picture with its new caption and animation.
void append_picture(Album& album, const FontTable& fonts, const std::string& path, bool fromGif,
                    std::mt19937& random);

void set_picture_animation(Album& album, int position, int code);

// Removes the pictures at `positions` (any order, no repeats); a picture that
// becomes the first one loses its animation.
void remove_pictures(Album& album, std::vector<int> positions);

// Swaps the pictures and captions of two positions; the animations stay
// where they are.
void swap_pictures(Album& album, int p, int q);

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
