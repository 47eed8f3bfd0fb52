#pragma once
// The picture list's operations on the album, free of any widget. Position i
// of the album is position i of the front end's list; each operation returns
// what the list must do to stay in step (which positions went, the new order).
// Thumbnails are the front end's: moves and shuffles move them, never redraw them.
// Setting animations, shuffling and the caption arrangements: picture_list_ops.h.
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/album.h"
#include "model/thumbnail.h"
#include "engine/picture_list_ops.h"
#include "support/result.h"

namespace corvane {

struct Session;

// How far a picture is examined before it joins the album.
enum class Admission {
    Recognised,     // its first bytes name a still BMP, JPEG, GIF or PNG
    WithThumbnail,  // and its list icon could be made (the desktop program)
};

// The limit warning, with MAX_PICTURES filled in.
std::string picture_limit_text();

// The limit warning after opening a project whose other `count` pictures were left out.
std::string pictures_left_out_text(const std::string& count);

// Examines a picture file. The error's kind says why it was refused (Io:
// unreadable, Animated, Format: not a picture, Limit: too large); its message
// is the line for the information window, empty for a failure that is not
// reported. The line names the file by `shownName` when given (the address a
// download came from), else by its path. `siteAddress` is named in the
// thumbnail-failure line when not empty.
Result<Thumbnail> admit_picture(const std::string& path, Admission admission, const std::string& siteAddress = {},
                                const std::string& shownName = {});

// The code a new picture gets: 99 from a GIF import or as the album's first
// picture, otherwise a random code from 0 to 92 that differs from the last picture's.
int new_picture_code(const Album& album, std::mt19937& random, bool fromGif);

struct AddedPicture {
    int position = 0;
    Thumbnail thumbnail;  // empty unless admitted WithThumbnail
};

// The one way a picture enters the album: admitted, then appended with a new
// caption and its code. Fails with kind Limit (message: the limit warning)
// when the album is full, or with admit_picture's error. The caller runs the
// list refresh once after a batch.
Result<AddedPicture> add_picture(Session& session, const std::string& path, bool fromGif,
                                 Admission admission = Admission::WithThumbnail);

// Removes the given positions (any order, repeats ignored, out-of-range ones
// skipped). The new first picture gets code 99 when the old first went.
// Returns the removed positions from the last to the first.
std::vector<int> remove_selected_pictures(Album& album, std::vector<int> selected);

// Empties the picture list.
void remove_all_pictures(Album& album);

// Removes the pictures beyond MAX_PICTURES; returns how many went.
int trim_pictures_to_limit(Album& album);

enum class MoveDirection { Left, Right };

// Moves the picture at `position` one place: its path, name and caption trade
// places with the neighbour's, the animations stay with the positions. Returns
// the picture's new position, or none when it is already at that end.
std::optional<int> move_picture(Album& album, int position, MoveDirection direction);

}  // namespace corvane
