// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifFile.h"

#include <QImageReader>
#include <QSaveFile>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace GifFile {

namespace {

// Writes pictures and animations as GIF files through giflib, and reads GIF files back through
// Qt's image reader. write checks the first frame and opens a QSaveFile; giflib then sends every
// encoded byte to it through writeToFile. write puts the screen header and, when there are several
// frames, a looping extension. putFrame then handles each frame: it scales the frame to the first
// frame's size, quantize turns it into palette indexes with a colour map of its own, and putFrame
// writes the control block, image descriptor and rows. Any failure cancels the save, so an
// existing file stays as it was. readFrames collects frames with their delays until the reader
// stops.
int writeToFile(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QSaveFile that write hands to EGifOpen. The return value is the byte count
    // from QIODevice::write, which is -1 on error.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(data), length));
}

void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

// GifErrorString can give null for a code it does not know; the text then carries the number.
QString gifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF 错误 %1").arg(code);
}

// Frees the colour map with giflib's own routine when a TIndexed goes away, including on the early
// error returns.
struct TColorMapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TColorMap = std::unique_ptr<ColorMapObject, TColorMapDeleter>;

// One frame as palette indexes and its palette; transparent pixels get the
// index after the last colour.
struct TIndexed
{
    // w × h indexes, row by row; putFrame sends width-sized slices of it as lines.
    std::vector<GifByteType> pixels;
    // Its size is the power of two chosen at the end of quantize.
    TColorMap map;
    // -1 while no pixel is clear; otherwise the palette index that marks transparency.
    int transparent = -1;
};

// Splits the image into RGB planes and a clear mask, lets giflib's median cut choose the palette,
// sets each entry to the exact mean of its pixels, and then gives clear pixels their own index.
bool quantize(const QImage& source, TIndexed* out, QString* error)
{
    // Format_ARGB32 is not premultiplied, so qRed and the other channel functions give straight
    // colour values, whatever format the source had.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const size_t count = size_t(w) * size_t(h);
    std::vector<GifByteType> red(count);
    std::vector<GifByteType> green(count);
    std::vector<GifByteType> blue(count);
    std::vector<bool> clear(count);
    bool anyClear = false;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = GifByteType(qRed(line[x]));
            green[i] = GifByteType(qGreen(line[x]));
            blue[i] = GifByteType(qBlue(line[x]));
            // Alpha 0–127 counts as clear and 128–255 as opaque.
            clear[i] = qAlpha(line[x]) < 128;
            anyClear = anyClear || clear[i];
        }
    }
    // One entry stays free for the transparent colour when it is needed.
    int colours = anyClear ? 255 : 256;
    // Always 256 entries, so there is room for the transparent entry after up to 255 colours.
    std::vector<GifColorType> palette(256);
    out->pixels.assign(count, 0);
    // colours goes in as the largest palette allowed and is read back afterwards as the number of
    // entries in use.
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(), out->pixels.data(),
                          palette.data())
        != GIF_OK) {
        setError(error, QStringLiteral("无法为GIF图片减少颜色"));
        return false;
    }
    // The median cut works on 5 bits a channel; each entry becomes the mean
    // of the pixels it stands for, so flat colours come back exact.
    std::vector<quint64> sums(size_t(colours) * 3, 0);
    // Sized by the colours in use; the k < counts.size() check skips any index past them.
    std::vector<quint64> counts(size_t(colours), 0);
    for (size_t i = 0; i < count; ++i) {
        const size_t k = out->pixels[i];
        // Clear pixels are left out of the means because their index is replaced below.
        if (!clear[i] && k < counts.size()) {
            sums[k * 3] += red[i];
            sums[k * 3 + 1] += green[i];
            sums[k * 3 + 2] += blue[i];
            ++counts[k];
        }
    }
    for (size_t k = 0; k < counts.size(); ++k) {
        // An entry that no opaque pixel uses keeps the colour the quantizer gave it.
        if (counts[k] > 0) {
            const quint64 n = counts[k];
            // Rounded mean: red values 10, 11, 11 give (32 + 1) / 3 = 11.
            palette[k] =
                GifColorType{GifByteType((sums[k * 3] + n / 2) / n), GifByteType((sums[k * 3 + 1] + n / 2) / n),
                             GifByteType((sums[k * 3 + 2] + n / 2) / n)};
        }
    }
    if (anyClear) {
        // The transparent index is the first one after the used colours. With 40 colours it is 40,
        // and colours becomes 41. Because at most 255 colours were asked for, the index always
        // fits in a byte.
        out->transparent = colours;
        palette[size_t(colours)] = GifColorType{0, 0, 0};
        ++colours;
        for (size_t i = 0; i < count; ++i) {
            if (clear[i]) {
                out->pixels[i] = GifByteType(out->transparent);
            }
        }
    }
    // Palettes come in powers of two.
    int size = 2;
    while (size < colours) {
        size *= 2;
    }
    out->map.reset(GifMakeMapObject(size, palette.data()));
    // A null map is reported as running out of memory.
    if (!out->map) {
        setError(error, QStringLiteral("内存不足"));
        return false;
    }
    return true;
}

// Writes one frame at the screen's size. Failures set the error from giflib's code.
bool putFrame(GifFileType* gif, const TFrame& frame, bool animated, const QSize& size, QString* error)
{
    TIndexed indexed;
    // Scaling ignores the aspect ratio, so the row length always equals the screen width that the
    // lines are cut by.
    const QImage image = frame.image.size() == size
        ? frame.image
        : frame.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!quantize(image, &indexed, error)) {
        return false;
    }
    // A still, fully opaque picture gets no control block at all.
    if (animated || indexed.transparent >= 0) {
        GraphicsControlBlock control;
        // Each animation frame is cleared to the background before the next one, so transparent
        // pixels do not show the frame before.
        control.DisposalMode = animated ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        // GIF delays count hundredths of a second: 250 ms becomes 25, and 5 ms truncates to 0.
        control.DelayTime = frame.delayMs / 10;
        control.TransparentColor = indexed.transparent >= 0 ? indexed.transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK) {
            setError(error, gifError(gif->Error));
            return false;
        }
    }
    // The frame covers the whole screen from 0,0, is not interlaced and has its own colour map.
    if (EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, indexed.map.get()) != GIF_OK) {
        setError(error, gifError(gif->Error));
        return false;
    }
    for (int y = 0; y < size.height(); ++y) {
        if (EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(size.width()), size.width()) != GIF_OK) {
            setError(error, gifError(gif->Error));
            return false;
        }
    }
    return true;
}

} // namespace

bool write(const QList<TFrame>& frames, const QString& fileName, QString* error)
{
    // Only the first frame is checked for null; its size sets the size of every frame.
    if (frames.isEmpty() || frames.first().image.isNull()) {
        setError(error, QStringLiteral("没有可保存的图片"));
        return false;
    }
    const QSize size = frames.first().image.size();
    // GIF stores each dimension in 16 bits.
    if (size.width() > 65535 || size.height() > 65535) {
        setError(error, QStringLiteral("图片太大，GIF格式最大为65535×65535像素"));
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpen(&file, &writeToFile, &code);
    if (!gif) {
        // Nothing is written yet, so cancelling leaves any existing file untouched.
        file.cancelWriting();
        setError(error, gifError(code));
        return false;
    }
    const bool animated = frames.size() > 1;
    bool ok = true;
    // The screen has no global palette: each frame carries its own.
    EGifSetGifVersion(gif, animated);
    // 8-bit colour resolution, background index 0, and no global colour map.
    if (EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) != GIF_OK) {
        setError(error, gifError(gif->Error));
        ok = false;
    }
    if (ok && animated) {
        // NETSCAPE2.0: loop for ever.
        static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block id 1 followed by a 16-bit little-endian loop count of 0.
        static const GifByteType loop[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
            && EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK
            && EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
        if (!ok) {
            setError(error, gifError(gif->Error));
        }
    }
    // Stops at the first frame that fails; putFrame has already set the error.
    for (qsizetype i = 0; ok && i < frames.size(); ++i) {
        ok = putFrame(gif, frames.at(i), animated, size, error);
    }
    int closeError = 0;
    // The file is closed even after a failure so giflib frees its state. Its error is reported
    // only when nothing failed before, so the first reason is kept.
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        setError(error, gifError(closeError));
        ok = false;
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    // commit() would rename a file whose last buffered bytes did not fit.
    if (!file.flush() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool write(const QImage& picture, const QString& fileName, QString* error)
{
    // A still picture is a single frame with delay 0.
    return write(QList<TFrame>{TFrame{picture, 0}}, fileName, error);
}

// Reads frames until a read gives a null image or the reader has no more frames.
QList<TFrame> readFrames(const QString& fileName, QString* error)
{
    QImageReader reader(fileName, "gif");
    QList<TFrame> frames;
    while (true) {
        const QImage image = reader.read();
        if (image.isNull()) {
            break;
        }
        frames.append(TFrame{image, reader.nextImageDelay()});
        if (!reader.canRead()) {
            break;
        }
    }
    // The error is set only when no frame came back; a file that breaks after some frames returns
    // those frames with no error.
    if (frames.isEmpty()) {
        setError(error, reader.errorString());
    }
    // A single frame gets delay 0, the value TFrame uses for a still picture.
    if (frames.size() == 1) {
        frames.first().delayMs = 0;
    }
    return frames;
}

} // namespace GifFile
