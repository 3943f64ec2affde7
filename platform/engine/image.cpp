/*
 * Decodes PNG pictures into 8-bit RGBA pixels stored from the top row down, encodes such pixels
 * back to PNG, and reads the size of a PNG or JPEG picture without decoding it. The init calls
 * check the signature, hand a PngSource to decodePng and fill the Image, leaving it empty on
 * failure. saveToFile encodes into memory through a PngSink and only then replaces the file on
 * disk. libpng reports errors by a long jump, so the buffers live in the callers, outside the
 * frames that the jump abandons. readImageSize works without an Image.
 */
#include "engine/image.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "engine/log.h"

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Phones refuse textures beyond this anyway; it also bounds what a hostile header can make
// us allocate (8192 x 8192 x 4 = 256 MB).
constexpr png_uint_32 kMaxSide = 8192;

bool isPng(const unsigned char* data, size_t len) {
    // The length is tested first, so that memcmp does not read past a short buffer.
    return len >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

bool isJpeg(const unsigned char* data, size_t len) {
    return len >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// One object serves as both the error context and the read context of libpng. It borrows data,
// which must outlive the decode; pos never passes len, and error is filled by pngError for the
// caller to log.
struct PngSource {
    const unsigned char* data;
    size_t len;
    size_t pos;
    char error[200];
};

// The encoder's counterpart: pngWrite appends to bytes, which the caller owns.
struct PngSink {
    std::vector<unsigned char>* bytes;
    char error[200];
};

// libpng must not return from its error handler: it leaves through the jump buffer set up in
// decodePng/encodePng, after keeping the message for the log.
template <class Context>
void pngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<Context*>(png_get_error_ptr(png));
    // Copied because the message may not outlive the jump; snprintf cuts it to 199 characters and
    // a terminator.
    std::snprintf(context->error, sizeof context->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Complaints about ancillary chunks (colour profiles and the like) do not stop a decode, and
// nothing here uses those chunks.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Written as a subtraction because pos + count could overflow. png_error does not return, so
    // the copy below runs only when enough bytes are left.
    if (source->len - source->pos < count) png_error(png, "file is truncated");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

void pngWrite(png_structp png, png_bytep data, size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    // An exception must not travel through libpng's C frames, and a jump out of the catch block
    // would skip the end of the exception's handling. So the failure is only noted there and
    // raised after it.
    bool stored = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) png_error(png, "not enough memory");
}

// Nothing needs flushing for a buffer in memory, but passing null would make libpng use its
// default, which treats the context as a FILE.
void pngFlush(png_structp) {}

// No object with a destructor lives in this frame: on an error libpng jumps back to the
// setjmp below, which would skip it. The buffers belong to the caller.
bool decodePng(PngSource& source, std::vector<unsigned char>& pixels, std::vector<png_bytep>& rows,
               int& width, int& height, bool& alpha) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError<PngSource>, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::snprintf(source.error, sizeof source.error, "not enough memory");
        // Also covers a png that could not be created: libpng accepts a pointer to null here.
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Returns 0 when set up and non-zero when pngError jumps back. It must come before the libpng
    // calls below, which may fail, and png and info are not reassigned after it, so their values
    // are still valid in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    // Set before the header is read, so that an oversized picture fails in png_read_info, before
    // any pixels are allocated.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    // tRNS carries transparency for pictures without an alpha channel, such as palette ones.
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alphaChannel = (colorType & PNG_COLOR_MASK_ALPHA) != 0;

    // Every colour type and depth ends as 8-bit RGBA, straight alpha.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte where the file supplies none: an RGB row 100 pixels wide grows
    // from 300 to 400 bytes.
    if (!alphaChannel && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the conversions above: it updates info to the converted layout, which the row
    // size check then sees.
    png_read_update_info(png, info);
    // The rows are spaced w * 4 bytes apart, so a longer row would run into the next one and, at
    // the last, past the buffer.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected pixel layout");

    bool allocated = true;
    try {
        // The product is formed in size_t, as are the row offsets below.
        pixels.assign(size_t(w) * h * 4, 0);
        rows.resize(h);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) png_error(png, "not enough memory");
    // The row pointers are taken once pixels has its final size; a later reallocation would leave
    // them dangling.
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixel data still counts as an
    // error.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // Set only on success. After a failure pixels may be partly filled, and the caller must
    // discard it.
    width = int(w);
    height = int(h);
    // Says that the file carries transparency, not that some pixel is in fact transparent.
    alpha = alphaChannel || transparentColour;
    return true;
}

// The same rule as decodePng: the frame holds nothing with a destructor.
bool encodePng(PngSink& sink, const std::vector<png_bytep>& rows, int width, int height, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngError<PngSink>, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::snprintf(sink.error, sizeof sink.error, "not enough memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    // Rows must match the type chosen here: 4 bytes a pixel with alpha, 3 without.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The cast is there only because libpng's parameter is not const.
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside the target and renamed over it, so readers see the old file or the new one.
bool writeFileReplacing(const std::string& path, const std::vector<unsigned char>& bytes,
                        std::string& error) {
    const std::string temporary = path + ".tmp";
    // O_TRUNC drops whatever an earlier run left under the temporary name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // The data is synced before the rename, so that the new name does not reach the disk ahead of
    // its contents.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    // The rename is tried only when writing and closing both succeeded; otherwise the target stays
    // as it was.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(written && closed ? errno : savedErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// count may be at most 4, the bytes an unsigned holds. The bytes 00 00 01 2C give 0x12C, which is
// 300.
unsigned readBigEndian(const unsigned char* p, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Walks the JPEG markers up to the first frame header, skipping every other segment by its
// length; the tables and the entropy-coded data are never read.
bool readJpegSize(std::ifstream& in, int& width, int& height, const char*& problem) {
    // Skips the two bytes of the start marker, which the caller has already recognised.
    in.seekg(2);
    while (true) {
        int c = in.get();
        while (c != EOF && c != 0xFF)
            c = in.get();  // tolerate padding between segments
        while (c == 0xFF)
            c = in.get();  // fill bytes before a marker
        if (c == EOF) break;
        const unsigned marker = unsigned(c);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA || marker == 0x00) break;       // image data before any frame
        unsigned char lengthBytes[2];
        if (!in.read(reinterpret_cast<char*>(lengthBytes), 2)) break;
        const unsigned length = readBigEndian(lengthBytes, 2);
        // The length includes its own two bytes, so a smaller value is damage and would make the
        // skip below go backwards.
        if (length < 2) break;
        // SOF0..SOF15; C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char header[5];
            // Seven is the two length bytes plus the five read here: precision, then height, then
            // width. For 08 02 58 03 20 the height is 600 and the width 800.
            if (length < 7 || !in.read(reinterpret_cast<char*>(header), 5)) break;
            height = int(readBigEndian(header + 1, 2));
            width = int(readBigEndian(header + 3, 2));
            if (width == 0 || height == 0) {
                problem = "JPEG frame header without a size";
                return false;
            }
            return true;
        }
        // The length bytes are already consumed, so a segment of length 16 has 14 left to skip. If
        // that passes the end of the file, the next get returns EOF and the loop ends.
        in.seekg(std::streamoff(length - 2), std::ios::cur);
    }
    problem = "no JPEG frame header";
    return false;
}

}  // namespace

// The empty state is 0 x 0 without pixels, in which getPixel refuses every coordinate.
void Image::clear() {
    width_ = 0;
    height_ = 0;
    hasAlpha_ = false;
    pixels_.clear();
}

// Every failure clears the image, so a picture held before the call is lost even when the new one
// cannot be loaded.
bool Image::initWithImageFile(const std::string& fullPath) {
    std::vector<unsigned char> bytes;
    if (!readFile(fullPath, bytes)) {
        clear();
        log("image: cannot read %s", fullPath.c_str());
        return false;
    }
    // JPEG is recognised only to give a clearer message.
    if (isJpeg(bytes.data(), bytes.size())) {
        clear();
        log("image: %s is a JPEG picture; only PNG pictures can be decoded", fullPath.c_str());
        return false;
    }
    if (!isPng(bytes.data(), bytes.size())) {
        clear();
        log("image: %s is not a PNG picture", fullPath.c_str());
        return false;
    }
    // Points into bytes, which therefore has to stay alive and unchanged until decodePng returns.
    PngSource source{bytes.data(), bytes.size(), 0, {}};
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    int w = 0;
    int h = 0;
    bool alpha = false;
    if (!decodePng(source, pixels, rows, w, h, alpha)) {
        clear();
        log("image: cannot decode %s: %s", fullPath.c_str(), source.error);
        return false;
    }
    width_ = w;
    height_ = h;
    hasAlpha_ = alpha;
    pixels_ = std::move(pixels);
    return true;
}

// Clears first, so each early return leaves the image empty.
bool Image::initWithImageData(const unsigned char* data, size_t len) {
    clear();
    if (!data || len == 0) {
        log("image: no picture data");
        return false;
    }
    if (isJpeg(data, len)) {
        log("image: JPEG picture data cannot be decoded; only PNG");
        return false;
    }
    if (!isPng(data, len)) {
        log("image: picture data is not PNG");
        return false;
    }
    PngSource source{data, len, 0, {}};
    std::vector<png_bytep> rows;
    // Decodes straight into the members, so the clear below is what removes half-filled pixels.
    if (!decodePng(source, pixels_, rows, width_, height_, hasAlpha_)) {
        clear();
        log("image: cannot decode picture data: %s", source.error);
        return false;
    }
    return true;
}

bool Image::getPixel(int col, int rowFromTop, unsigned char out[4]) const {
    if (col < 0 || rowFromTop < 0 || col >= width_ || rowFromTop >= height_) return false;
    // Pixels are packed row by row: with a width of 10, column 3 of row 2 starts at byte (2 * 10 +
    // 3) * 4 = 92.
    size_t at =
        (static_cast<size_t>(rowFromTop) * static_cast<size_t>(width_) + static_cast<size_t>(col)) * 4;
    std::memcpy(out, pixels_.data() + at, 4);
    return true;
}

// Outside the picture this gives 0, the same as a fully transparent pixel.
unsigned char Image::getAlpha(int col, int rowFromTop) const {
    unsigned char px[4];
    return getPixel(col, rowFromTop, px) ? px[3] : 0;
}

// rgba must hold w * h * 4 bytes, which cannot be checked here, and must not point into this
// image's own pixels, because they are cleared first.
bool Image::initWithRawData(const unsigned char* rgba, int w, int h) {
    clear();
    if (!rgba || w <= 0 || h <= 0 || png_uint_32(w) > kMaxSide || png_uint_32(h) > kMaxSide) {
        log("image: raw pixels of %d x %d refused", w, h);
        return false;
    }
    pixels_.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    width_ = w;
    height_ = h;
    // Set without looking at the pixels, so an opaque picture is marked as having alpha too.
    hasAlpha_ = true;
    return true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (pixels_.empty()) {
        log("image: nothing to save to %s", path.c_str());
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> packed;
    // The alpha byte is dropped, not blended: a pixel 200, 100, 50, 0 is saved as 200, 100, 50.
    // packed lives out here because the rows point into it until the encode ends.
    if (!withAlpha) {
        packed.reserve(size_t(width_) * height_ * 3);
        for (size_t i = 0; i < pixels_.size(); i += 4)
            packed.insert(packed.end(), &pixels_[i], &pixels_[i] + 3);
    }
    const unsigned char* base = withAlpha ? pixels_.data() : packed.data();
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows[y] = const_cast<png_bytep>(base + size_t(y) * width_ * channels);

    std::vector<unsigned char> bytes;
    PngSink sink{&bytes, {}};
    // The whole picture is encoded in memory first, so an encoding error never touches the file at
    // path.
    if (!encodePng(sink, rows, width_, height_, withAlpha)) {
        log("image: cannot encode %s: %s", path.c_str(), sink.error);
        return false;
    }
    std::string error;
    if (!writeFileReplacing(path, bytes, error)) {
        log("image: cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// width and height are written only on success. kMaxSide is not applied, so a size may be reported
// for a picture that decodePng would refuse.
bool readImageSize(const std::string& fullPath, int& width, int& height) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height. Read with
    // the plain calls: a stream costs more to open than the read, for each of the island's pictures.
    unsigned char head[24] = {};
    size_t got = 0;
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("image: cannot read %s", fullPath.c_str());
        return false;
    }
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    const char* problem = "not a PNG or JPEG picture";
    if (isPng(head, got)) {
        // After the 8 signature bytes come 4 of length, so the type is at 12, the width at 16 and
        // the height at 20. A file shorter than 24 bytes fails on got.
        if (got == sizeof head && std::memcmp(head + 12, "IHDR", 4) == 0) {
            const unsigned w = readBigEndian(head + 16, 4);
            const unsigned h = readBigEndian(head + 20, 4);
            // PNG limits both sides to 31 bits, which also lets them fit an int.
            if (w > 0 && h > 0 && w <= 0x7FFFFFFFu && h <= 0x7FFFFFFFu) {
                width = int(w);
                height = int(h);
                return true;
            }
        }
        problem = "PNG header is damaged";
    } else if (isJpeg(head, got)) {
        std::ifstream in(fullPath, std::ios::binary);
        if (!in) {
            log("image: cannot read %s", fullPath.c_str());
            return false;
        }
        // Locals, because readJpegSize stores the sizes before rejecting a zero one. On failure it
        // also replaces problem with its own reason.
        int w = 0;
        int h = 0;
        if (readJpegSize(in, w, h, problem)) {
            width = w;
            height = h;
            return true;
        }
    }
    log("image: cannot read the size of %s: %s", fullPath.c_str(), problem);
    return false;
}

}  // namespace engine
