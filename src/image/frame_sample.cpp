/*
 * Fills the whole target with a fractional rectangle of the source through pixman: the source view
 * gets a target-to-source transform, bilinear filtering and edge padding, and one SRC composite
 * replaces every target pixel.
 */
#include "image/frame_sample.h"

#include <cassert>

namespace corvane {

void frame_sample(Frame& target, const Frame& source, const SampleRect& rect) {
    assert(!target.empty() && !source.empty());
    PixmanImagePtr from = source.pixman_view();
    PixmanImagePtr to = target.pixman_view();
    // Target pixel centre (x + 0.5, y + 0.5) reads the source at
    // (rect.x + (x + 0.5) * width ratio, ...), between the pixel centres there.
    pixman_transform_t view;
    pixman_transform_init_identity(&view);
    // Scale is source over target: a 960-wide rect on a 1920-wide target gives 0.5, so target
    // centre 10.5 reads rect.x + 5.25.
    view.matrix[0][0] = pixman_double_to_fixed(rect.width / target.width());
    view.matrix[0][2] = pixman_double_to_fixed(rect.x);
    view.matrix[1][1] = pixman_double_to_fixed(rect.height / target.height());
    view.matrix[1][2] = pixman_double_to_fixed(rect.y);
    pixman_image_set_transform(from.get(), &view);
    pixman_image_set_filter(from.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, target.width(),
                             target.height());
}

}  // namespace corvane
