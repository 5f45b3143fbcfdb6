// Reading image files, which GDI+ does for us.
#include "viewer/image.h"

#include <algorithm>
#include <string>

#include "base/scoped.h"
#include "platform/wide_text.h"
#include "platform/win32.h"

#include <objidl.h>

#include <gdiplus.h>

namespace {

Image CopyPixels(Gdiplus::Bitmap& bitmap) {
    Image image;
    if (!image.Reshape(bitmap.GetWidth(), bitmap.GetHeight(), 24)) return {};
    Gdiplus::Rect all(0, 0, image.width, image.height);
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) !=
        Gdiplus::Ok) {
        return {};
    }
    for (ptrdiff_t row = 0; row < image.height; ++row) {
        const auto* source = static_cast<const uint8_t*>(data.Scan0) + row * data.Stride;
        std::copy_n(source, image.RowBytes(), &image.pixels[row * image.RowBytes()]);
    }
    bitmap.UnlockBits(&data);
    return image;
}

}  // namespace

// GDI+ must not be stopped from a library's entry point, so it runs for one file at a time.
Image LoadImageFile(const char* path) {
    ULONG_PTR session;
    const Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&session, &input, nullptr) != Gdiplus::Ok) return {};
    const ScopeExit stop([session] { Gdiplus::GdiplusShutdown(session); });

    Gdiplus::Bitmap bitmap(AnsiToWide(path).c_str());
    return bitmap.GetLastStatus() == Gdiplus::Ok ? CopyPixels(bitmap) : Image();
}
