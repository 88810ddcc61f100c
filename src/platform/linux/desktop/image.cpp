#include "platform/linux/desktop/image.h"

namespace orlint::platform {
namespace {

constexpr int kChannels = 4;
/// X11 refuses a window icon that is much larger.
constexpr int kIconSize = 128;

}  // namespace

Result<Image> decode_png(std::string_view bytes) {
  g_autoptr(GError) error = nullptr;
  const Object<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", &error));
  const auto* data = reinterpret_cast<const guchar*>(bytes.data());
  if (!loader || !gdk_pixbuf_loader_write(loader.get(), data, bytes.size(), &error) ||
      !gdk_pixbuf_loader_close(loader.get(), &error)) {
    return failure(error);
  }
  // A new picture of four channels has no padding between its rows.
  const Object<GdkPixbuf> rgba(
      gdk_pixbuf_add_alpha(gdk_pixbuf_loader_get_pixbuf(loader.get()), FALSE, 0, 0, 0));
  if (!rgba) return fail("the image cannot be held");
  const auto* pixels = gdk_pixbuf_read_pixels(rgba.get());
  return Image{gdk_pixbuf_get_width(rgba.get()),
               gdk_pixbuf_get_height(rgba.get()),
               {pixels, pixels + gdk_pixbuf_get_byte_length(rgba.get())}};
}

Result<Object<GdkPixbuf>> to_icon(const Image& image) {
  const Object<GdkPixbuf> whole(
      gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, image.width,
                               image.height, image.width * kChannels, nullptr, nullptr));
  Object<GdkPixbuf> icon(
      gdk_pixbuf_scale_simple(whole.get(), kIconSize, kIconSize, GDK_INTERP_BILINEAR));
  if (!icon) return fail("the image cannot be made an icon");
  return icon;
}

}  // namespace orlint::platform
