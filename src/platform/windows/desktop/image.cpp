#include "platform/windows/desktop/image.h"

#include <wincodec.h>

#include "platform/windows/desktop/com.h"

namespace orlint::platform {
namespace {

constexpr UINT kPixelBytes = 4;

using Bitmap = ComPtr<IWICBitmapSource>;

Result<ComPtr<IWICImagingFactory>> imaging_factory() {
  return create_com_object<IWICImagingFactory>(CLSID_WICImagingFactory);
}

/// The imaging calls take bytes that they only read through a pointer that could write.
BYTE* as_imaging_bytes(const void* bytes) {
  return static_cast<BYTE*>(const_cast<void*>(bytes));
}

Result<Bitmap> convert(IWICBitmapSource* source, const WICPixelFormatGUID& format) {
  Bitmap converted;
  TRY(check_com(WICConvertBitmapSource(format, source, &converted)));
  return converted;
}

Result<std::vector<std::uint8_t>> read_pixels(IWICBitmapSource* source,
                                              const WICPixelFormatGUID& format, UINT width,
                                              UINT height) {
  const auto converted = TRY(convert(source, format));
  const UINT stride = width * kPixelBytes;
  std::vector<std::uint8_t> pixels(stride * height);
  TRY(check_com(converted->CopyPixels(nullptr, stride, stride * height, pixels.data())));
  return pixels;
}

Result<std::vector<std::uint8_t>> scale_to_bgra(const Image& image, UINT size) {
  const auto factory = TRY(imaging_factory());
  const auto width = static_cast<UINT>(image.width);
  ComPtr<IWICBitmap> original;
  TRY(check_com(factory->CreateBitmapFromMemory(
      width, static_cast<UINT>(image.height), GUID_WICPixelFormat32bppRGBA, width * kPixelBytes,
      static_cast<UINT>(image.rgba.size()), as_imaging_bytes(image.rgba.data()), &original)));
  // Unless premultiplied, the colour of transparent pixels bleeds into the edges.
  const auto premultiplied = TRY(convert(original.Get(), GUID_WICPixelFormat32bppPBGRA));
  ComPtr<IWICBitmapScaler> scaler;
  TRY(check_com(factory->CreateBitmapScaler(&scaler)));
  TRY(check_com(
      scaler->Initialize(premultiplied.Get(), size, size, WICBitmapInterpolationModeFant)));
  return read_pixels(scaler.Get(), GUID_WICPixelFormat32bppBGRA, size, size);
}

}  // namespace

Result<Image> decode_png(std::string_view bytes) {
  const auto factory = TRY(imaging_factory());
  ComPtr<IWICStream> stream;
  TRY(check_com(factory->CreateStream(&stream)));
  TRY(check_com(stream->InitializeFromMemory(as_imaging_bytes(bytes.data()),
                                             static_cast<DWORD>(bytes.size()))));
  ComPtr<IWICBitmapDecoder> decoder;
  TRY(check_com(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder)));
  TRY(check_com(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)));
  ComPtr<IWICBitmapFrameDecode> frame;
  TRY(check_com(decoder->GetFrame(0, &frame)));
  UINT width = 0;
  UINT height = 0;
  TRY(check_com(frame->GetSize(&width, &height)));
  auto rgba = TRY(read_pixels(frame.Get(), GUID_WICPixelFormat32bppRGBA, width, height));
  return Image{static_cast<int>(width), static_cast<int>(height), std::move(rgba)};
}

Result<Icon> make_icon(const Image& image, int size) {
  const auto bgra = TRY(scale_to_bgra(image, static_cast<UINT>(size)));
  const std::vector<BYTE> unused_mask(bgra.size());
  Icon icon(CreateIcon(nullptr, size, size, 1, 32, unused_mask.data(), bgra.data()));
  if (!icon) return last_error();
  return icon;
}

}  // namespace orlint::platform
