// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TAudioFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// LAME's own delay before the first input sample; the decoder adds its 529.
constexpr int kLameEncoderDelay = 576;
// Used with cbr on, so the frames share one bitrate and addGaplessInfo's constant-rate check can
// pick the "Info" tag.
constexpr int kMp3Bitrate = 192;

// Stores text in error when the caller gave one and always returns false, so a failure reads as
// return fail(...).
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Frame size in bytes (header included), PCM samples per channel, side-information length after
// the 4-byte header, and bitrate of one parsed header.
struct TMpegFrame
{
    int size = 0;
    int samples = 0;
    int sideInfo = 0;
    int bitrateKbps = 0;
};

// index must be 1..14: parseFrame refuses 0 and 15 before calling, and the Info-frame search only
// passes 1..14.
int bitrateKbps(bool mpeg1, int index)
{
    static constexpr int kMpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    return mpeg1 ? kMpeg1[index] : kMpeg2[index];
}

// MPEG audio layer III frame header at h.
bool parseFrame(const uchar* h, TMpegFrame& frame)
{
    // A frame starts with eleven set sync bits; anything else ends parsing.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (h[1] >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h[1] >> 1) & 3; // 1: layer III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Refuses the reserved version, layers other than III, free-format or invalid bitrates and the
    // reserved rate index, so the tables below are only indexed in range.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    static constexpr int kRates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rate: rate index 0 gives 44100, 22050 or
    // 11025 Hz.
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const bool mono = ((h[3] >> 6) & 3) == 3;
    frame.bitrateKbps = bitrateKbps(mpeg1, bitrateIndex);
    frame.samples = mpeg1 ? 1152 : 576;
    // Integer byte count plus the padding bit: MPEG-1 at 128 kbps and 44100 Hz gives
    // 144*128000/44100 = 417, or 418 with padding.
    frame.size = (mpeg1 ? 144 : 72) * frame.bitrateKbps * 1000 / rate + ((h[2] >> 1) & 1);
    // Mono streams have shorter side information; the Xing tag sits right after it, at 4 +
    // sideInfo.
    frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return true;
}

// Bitwise CRC-16 with the reflected 0xA001 polynomial and a zero start, used for the LAME
// extension's closing checksum.
quint16 crc16(const uchar* data, int size)
{
    quint16 crc = 0;
    for (int i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
        }
    }
    return crc;
}

bool initGstreamer()
{
    // gst_init_check runs once per process; later calls return the first result.
    static const bool ok = gst_init_check(nullptr, nullptr, nullptr);
    return ok;
}

GstElement* makeElement(GstElement* pipeline, const char* factory)
{
    // A missing plugin gives null. The element is only added to the bin when it exists, and the
    // null stays in the chain for the check in encode.
    GstElement* e = gst_element_factory_make(factory, nullptr);
    if (e) {
        gst_bin_add(GST_BIN(pipeline), e);
    }
    return e;
}

// Runs wavPath through the encoder chain for suffix into outPath.
bool encode(const QString& wavPath, const QString& outPath, const QString& suffix, QString* error)
{
    if (!initGstreamer()) {
        return fail(error, QStringLiteral("GStreamer could not be initialised"));
    }
    // Elements added to the pipeline belong to it, so unreffing the pipeline frees all of them.
    GstElement* pipeline = gst_pipeline_new(nullptr);
    std::vector<GstElement*> chain;
    chain.push_back(makeElement(pipeline, "filesrc"));
    chain.push_back(makeElement(pipeline, "wavparse"));
    chain.push_back(makeElement(pipeline, "audioconvert"));
    if (suffix == u"mp3") {
        GstElement* enc = makeElement(pipeline, "lamemp3enc");
        if (enc) {
            g_object_set(enc, "target", 1, "bitrate", kMp3Bitrate, "cbr", TRUE, nullptr); // 1: bitrate
        }
        chain.push_back(enc);
    } else {
        GstElement* enc = makeElement(pipeline, "vorbisenc");
        if (enc) {
            g_object_set(enc, "quality", 0.5f, nullptr);
        }
        chain.push_back(enc);
        chain.push_back(makeElement(pipeline, "oggmux"));
    }
    chain.push_back(makeElement(pipeline, "filesink"));
    // Any missing factory stops before linking: mp3 needs lamemp3enc, and ogg needs vorbisenc and
    // oggmux.
    if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) {
        gst_object_unref(pipeline);
        return fail(error, QStringLiteral("a GStreamer encoder for .%1 is not installed").arg(suffix));
    }
    g_object_set(chain.front(), "location", QFile::encodeName(wavPath).constData(), nullptr);
    g_object_set(chain.back(), "location", QFile::encodeName(outPath).constData(), nullptr);
    bool linked = true;
    // Links neighbours in order; after the first failure the && skips further link attempts.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        linked = linked && gst_element_link(chain[i], chain[i + 1]);
    }
    bool ok = linked && gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    QString message = QStringLiteral("the encoder could not start");
    if (ok) {
        GstBus* bus = gst_element_get_bus(pipeline);
        // Blocks with no timeout until the whole file is encoded or an element posts an error;
        // other messages are passed over.
        GstMessage* msg = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                                     static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
            GError* err = nullptr;
            gst_message_parse_error(msg, &err, nullptr);
            message = QString::fromUtf8(err ? err->message : "encoding failed");
            g_clear_error(&err);
            ok = false;
        }
        if (msg) {
            gst_message_unref(msg);
        }
        gst_object_unref(bus);
    }
    // The pipeline goes to NULL before its unref whether encoding succeeded or failed.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // fail always returns false, so this yields ok and records message only on failure.
    return ok || fail(error, message);
}

} // namespace

// 16-bit PCM WAV with a 44-byte header; interleaved samples are written in the order given.
QByteArray TAudioFileWriter::wavBytes(const std::vector<float>& samples, int sampleRate, int channels)
{
    // Two bytes per sample over all channels: 1000 stereo frames are 2000 samples and 4000 data
    // bytes.
    const auto dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    out.append("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    u32(36 + dataBytes);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(static_cast<quint16>(channels));
    u32(static_cast<quint32>(sampleRate));
    // Byte rate and block align for 16-bit samples: 44100 Hz stereo gives 176400 bytes per second
    // and 4 bytes per frame.
    u32(static_cast<quint32>(sampleRate * channels * 2));
    u16(static_cast<quint16>(channels * 2));
    u16(16);
    out.append("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        // Values are clamped first. 0.5 becomes lround(16383.5) = 16384 and -1 becomes -32767, so
        // -32768 never appears.
        const auto v = static_cast<qint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<quint16>(v));
    }
    return out;
}

// The Info frame copies the first frame's version, rate and mode, so a decoder reads it as part of
// the same stream and plays no audio from it.
QByteArray TAudioFileWriter::addGaplessInfo(const QByteArray& mp3, qint64 samplesPerChannel)
{
    const auto* data = reinterpret_cast<const uchar*>(mp3.constData());
    const qsizetype size = mp3.size();
    TMpegFrame first;
    if (size < 4 || !parseFrame(data, first)) {
        return mp3;
    }
    std::vector<qsizetype> offsets;
    bool constant = true;
    // Walks the stream frame by frame using each header's size. A position that does not parse as
    // a header returns the input unchanged; mixed bitrates only switch the tag to "Xing".
    for (qsizetype pos = 0; pos + 4 <= size;) {
        TMpegFrame frame;
        if (!parseFrame(data + pos, frame)) {
            return mp3;
        }
        constant = constant && frame.bitrateKbps == first.bitrateKbps;
        offsets.push_back(pos);
        pos += frame.size;
    }
    const qint64 frames = static_cast<qint64>(offsets.size());
    // Padding is what the frames hold beyond the delay and the real samples: 100 MPEG-1 frames for
    // 114000 samples give 115200 - 576 - 114000 = 624.
    const qint64 padding = frames * first.samples - kLameEncoderDelay - samplesPerChannel;
    // The LAME tag keeps padding in 12 bits, so only 0..4095 can be stored.
    if (padding < 0 || padding > 0xFFF) {
        return mp3;
    }

    // The Info frame: same stream parameters, a bitrate large enough to hold
    // the Xing fields and the LAME extension, no audio.
    QByteArray header(reinterpret_cast<const char*>(data), 4);
    header[1] = static_cast<char>(header[1] | 0x01); // no CRC
    header[2] = static_cast<char>(header[2] & 0x0D); // clear bitrate and padding bits
    const int tagAt = 4 + first.sideInfo;
    // 120 bytes of Xing fields (ID, flags, frames, bytes, 100-byte TOC, quality) plus 36 bytes of
    // LAME extension.
    const int needed = tagAt + 120 + 36;
    TMpegFrame info;
    // Tries bitrates from the lowest up until the frame fits. MPEG-1 stereo at 44100 Hz needs 36 +
    // 156 = 192 bytes: index 4 gives 182 and index 5 (64 kbps) gives 208.
    for (int index = 1; index < 15; ++index) {
        header[2] = static_cast<char>((header[2] & 0x0F) | (index << 4));
        parseFrame(reinterpret_cast<const uchar*>(header.constData()), info);
        if (info.size >= needed) {
            break;
        }
    }
    if (info.size < needed) {
        return mp3;
    }
    QByteArray frame(info.size, '\0');
    std::copy(header.begin(), header.end(), frame.begin());
    auto* f = reinterpret_cast<uchar*>(frame.data());
    // The byte count and the TOC include the Info frame, because it is prepended to the stream.
    const qint64 totalBytes = info.size + size;
    std::memcpy(f + tagAt, constant ? "Info" : "Xing", 4);
    qToBigEndian<quint32>(0x0F, f + tagAt + 4); // frames, bytes, TOC, quality
    qToBigEndian<quint32>(static_cast<quint32>(frames), f + tagAt + 8);
    qToBigEndian<quint32>(static_cast<quint32>(totalBytes), f + tagAt + 12);
    // TOC entry i is the position of the frame at i percent of the stream, scaled to 0..255 of the
    // total byte count.
    for (int i = 0; i < 100; ++i) {
        const qsizetype at = info.size + offsets[static_cast<size_t>(i * frames / 100)];
        f[tagAt + 16 + i] = static_cast<uchar>(std::min<qint64>(255, at * 256 / totalBytes));
    }
    qToBigEndian<quint32>(0, f + tagAt + 116); // quality

    uchar* lame = f + tagAt + 120;
    std::memcpy(lame, "LAME3.100", 9);
    lame[9] = constant ? 0x01 : 0x00; // tag revision 0, CBR or unknown
    lame[20] = static_cast<uchar>(std::min(first.bitrateKbps, 255));
    // Delay and padding are two 12-bit values over three bytes: 576 = 0x240 gives 0x24 here, then
    // 0 in the next byte's high nibble beside padding's top four bits.
    lame[21] = static_cast<uchar>(kLameEncoderDelay >> 4);
    lame[22] = static_cast<uchar>(((kLameEncoderDelay & 0x0F) << 4) | ((padding >> 8) & 0x0F));
    lame[23] = static_cast<uchar>(padding & 0xFF);
    qToBigEndian<quint32>(static_cast<quint32>(totalBytes), lame + 28);
    // The checksum covers the frame from its header through the first 34 LAME bytes and is stored
    // in the two bytes after them.
    qToBigEndian<quint16>(crc16(f, tagAt + 120 + 34), lame + 34);
    // The Info frame followed by the unchanged encoded stream.
    return frame + mp3;
}

bool TAudioFileWriter::Write(const QString& path, const std::vector<float>& samples, int sampleRate, int channels,
                             QString* error)
{
    // Checked before anything is built: wavBytes and the samples-per-channel division both need at
    // least one channel and a positive rate.
    if (channels < 1 || sampleRate < 1) {
        return fail(error, QStringLiteral("invalid sample format"));
    }
    // Lower-cased, so "Sound.MP3" takes the mp3 path.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    const QByteArray wav = wavBytes(samples, sampleRate, channels);
    if (suffix == u"wav") {
        bytes = wav;
    } else if (suffix == u"mp3" || suffix == u"ogg") {
        // The encoders work from file to file; the scratch folder and both files in it are removed
        // when it leaves scope at the end of this branch.
        QTemporaryDir scratch;
        if (!scratch.isValid()) {
            return fail(error, QStringLiteral("no temporary folder"));
        }
        const QString wavPath = scratch.filePath(QStringLiteral("in.wav"));
        const QString outPath = scratch.filePath(QStringLiteral("out.") + suffix);
        QFile in(wavPath);
        if (!in.open(QIODevice::WriteOnly) || in.write(wav) != wav.size()) {
            return fail(error, in.errorString());
        }
        in.close();
        if (!encode(wavPath, outPath, suffix, error)) {
            return false;
        }
        QFile out(outPath);
        if (!out.open(QIODevice::ReadOnly)) {
            return fail(error, out.errorString());
        }
        bytes = out.readAll();
        // samples.size()/channels counts frames, which addGaplessInfo subtracts to get the
        // padding.
        if (suffix == u"mp3") {
            bytes = addGaplessInfo(bytes, static_cast<qint64>(samples.size()) / channels);
        }
    } else {
        return fail(error, QStringLiteral("unknown sound format: %1").arg(path));
    }
    QSaveFile file(path);
    // commit() alone would rename a file whose buffered bytes did not fit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        return fail(error, file.errorString());
    }
    return true;
}
