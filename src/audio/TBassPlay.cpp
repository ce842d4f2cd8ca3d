// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TBassPlay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gst/audio/audio.h>
#include <gst/base/gstbasesink.h>
#include <gst/base/gsttypefindhelper.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

namespace {

// The level and spectrum elements report this often; the displays poll every
// 70 ms, so each poll finds a fresh value.
constexpr GstClockTime kAnalysisInterval = 50 * GST_MSECOND;
// The spectrum element's FFT has 2 * (bands - 1) points.
constexpr int kSpectrumBands = IAudioPlayer::kFftSize / 2 + 1;
constexpr int kSpectrumThreshold = -90; // dB; anything below reads as 0
constexpr double kMinBandGain = -24.0; // range of equalizer-nbands
constexpr double kMaxBandGain = 12.0;
constexpr size_t kMaxQueuedAnalyses = 64;
// Enough of a file for the type finders to recognise any audio format.
constexpr qint64 kTypeFindBytes = 64 * 1024;

QString initErrorText(const QString& reason)
{
    return QStringLiteral("音频驱动初始化错误：") + reason;
}

bool initGstreamer()
{
    static const bool ok = gst_init_check(nullptr, nullptr, nullptr);
    return ok;
}

// The type finders decide whether a file is worth handing to the decoders,
// so that a picture or a text file fails at once instead of after a preroll.
bool looksLikeAudio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(kTypeFindBytes);
    if (head.isEmpty()) {
        return false;
    }
    GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
    GstCaps* caps = gst_type_find_helper_for_data(nullptr, reinterpret_cast<const guint8*>(head.constData()),
                                                  static_cast<gsize>(head.size()), &probability);
    if (!caps) {
        return false;
    }
    bool audio = false;
    if (gst_caps_get_size(caps) > 0) {
        const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        // Containers that carry sound are accepted too; playbin takes their
        // audio track and a file without one fails later on the bus.
        audio = g_str_has_prefix(name, "audio/") || g_str_has_prefix(name, "video/")
            || g_str_equal(name, "application/ogg") || g_str_equal(name, "application/x-id3")
            || g_str_equal(name, "application/x-apetag") || g_str_equal(name, "application/x-3gp");
    }
    gst_caps_unref(caps);
    return audio;
}

template <typename T> struct TAnalysis
{
    GstClockTime end; // running time at which the analysed block has been heard
    T value;
};

double dbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

struct TBassPlay::TPrivate
{
    explicit TPrivate(TBassPlay* q, TAudioOutput out)
        : owner(q)
        , output(out)
    {
    }

    TBassPlay* owner;
    TAudioOutput output;
    TBassPlay::TDeviceProbe probe;
    // The device was missing: sound goes to a silent sink until a retry
    // finds it.
    bool deviceMissing = false;
    QElapsedTimer sinceProbe;
    bool initialised = false;
    QString initMessage;
    bool initMessageShown = false;
    // Sinks that play at the stream's pace: analyses are handed out when
    // their sound is heard, not when it was decoded.
    bool realtimeSink = true;

    GstElement* playbin = nullptr;
    GstElement* equalizer = nullptr;
    GstElement* panorama = nullptr;
    GstElement* reverb = nullptr;
    GstElement* volume = nullptr;
    GstElement* filters = nullptr;
    GstBus* bus = nullptr;

    std::atomic<bool> loop{false};
    std::atomic<bool> wakePending{false};
    QByteArray uri;

    QString filePath;
    qint64 fileSize = 0;
    bool hasStream = false;
    TPlayState state = TPlayState::psStopped;
    bool buffering = false;
    bool prerolled = false;
    bool lengthAnnounced = false;
    qint64 pendingSeek = -1;
    mutable int sampleRate = 0;
    mutable qint64 lengthMs = -1;
    mutable qint64 lastPosition = 0;

    mutable std::deque<TAnalysis<quint32>> levels;
    mutable std::deque<TAnalysis<TFftBuffer>> spectra;
    mutable quint32 heardLevel = 0;
    mutable TFftBuffer heardFft{};
    mutable bool haveFft = false;

    bool ready() const { return playbin != nullptr; }

    static GstBusSyncReply onBusMessage(GstBus*, GstMessage*, gpointer data)
    {
        // Streaming thread: only wake the GUI thread, once per batch.
        auto* p = static_cast<TPrivate*>(data);
        if (!p->wakePending.exchange(true)) {
            TBassPlay* q = p->owner;
            QMetaObject::invokeMethod(
                q, [q]() { q->drainBus(); }, Qt::QueuedConnection);
        }
        return GST_BUS_PASS;
    }

    // The filters sit inside the sink bin, behind playbin's own queue, so a
    // change of volume or equaliser is heard at once and not a second later.
    GstElement* buildOutput(GstElement* sink)
    {
        GstElement* bin = gst_bin_new("corvala-filters");
        GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement* format = gst_element_factory_make("capsfilter", nullptr);
        equalizer = gst_element_factory_make("equalizer-nbands", nullptr);
        panorama = gst_element_factory_make("audiopanorama", nullptr);
        reverb = gst_element_factory_make("freeverb", nullptr);
        volume = gst_element_factory_make("volume", nullptr);
        GstElement* level = gst_element_factory_make("level", nullptr);
        GstElement* spectrum = gst_element_factory_make("spectrum", nullptr);
        GstElement* all[] = {convert, format, equalizer, panorama, reverb, volume, level, spectrum, sink};
        const bool complete = std::all_of(std::begin(all), std::end(all), [](GstElement* e) { return e != nullptr; });
        if (!complete) {
            for (GstElement* e : all) {
                if (e) {
                    gst_object_unref(e);
                }
            }
            gst_object_unref(bin);
            equalizer = panorama = reverb = volume = nullptr;
            return nullptr;
        }
        for (GstElement* e : all) {
            gst_bin_add(GST_BIN(bin), e);
        }
        // Everything after the converter works on interleaved float stereo.
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, GST_AUDIO_NE(F32), "layout",
                                            G_TYPE_STRING, "interleaved", "channels", G_TYPE_INT, 2, nullptr);
        g_object_set(format, "caps", caps, nullptr);
        gst_caps_unref(caps);
        for (size_t i = 0; i + 1 < std::size(all); ++i) {
            gst_element_link(all[i], all[i + 1]);
        }

        g_object_set(equalizer, "num-bands", kBandCount, nullptr);
        for (int band = 0; band < kBandCount; ++band) {
            GObject* b = gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(equalizer), static_cast<guint>(band));
            const double centre = kBandCentres[static_cast<size_t>(band)];
            // type 0: peaking, like the parametric bands the settings were made for
            g_object_set(b, "type", 0, "freq", centre, "bandwidth", bandWidthHz(centre), "gain", 0.0, nullptr);
            g_object_unref(b);
        }
        g_object_set(panorama, "method", 1, nullptr); // simple: balance, not a pan law
        // A hall of about a second with dull highs; the wet share is set by
        // the reverb level (0 while the reverb is off).
        g_object_set(reverb, "room-size", 0.6f, "damping", 0.5f, "width", 1.0f, "level", 0.0f, nullptr);
        g_object_set(level, "interval", kAnalysisInterval, "post-messages", TRUE, nullptr);
        g_object_set(spectrum, "bands", kSpectrumBands, "threshold", kSpectrumThreshold, "interval", kAnalysisInterval,
                     "post-messages", TRUE, "message-magnitude", TRUE, nullptr);

        GstPad* pad = gst_element_get_static_pad(convert, "sink");
        gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
        gst_object_unref(pad);
        return bin;
    }

    // Whether the sink plays at the stream's pace: a short stretch of
    // silence must take about as long as it lasts. A sink over a null or
    // broken device (OpenAL over ALSA's null device) swallows it at once,
    // and a playbin over it decodes as fast as a core runs.
    static bool keepsTime(const char* factory)
    {
        GstElement* pipeline = gst_pipeline_new(nullptr);
        GstElement* source = gst_element_factory_make("audiotestsrc", nullptr);
        GstElement* sink = gst_element_factory_make(factory, nullptr);
        if (!pipeline || !source || !sink) {
            for (GstElement* e : {pipeline, source, sink}) {
                if (e) {
                    gst_object_unref(e);
                }
            }
            return false;
        }
        // 0.3 s of silence in six buffers.
        g_object_set(source, "wave", 4 /* silence */, "num-buffers", 6, "samplesperbuffer", 2205, nullptr);
        gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
        bool paced = false;
        if (gst_element_link(source, sink)
            && gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
            const gint64 start = g_get_monotonic_time();
            GstBus* bus = gst_element_get_bus(pipeline);
            GstMessage* message =
                gst_bus_timed_pop_filtered(bus, GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
            const gint64 elapsedUs = g_get_monotonic_time() - start;
            paced = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && elapsedUs >= 200000;
            if (message) {
                gst_message_unref(message);
            }
            gst_object_unref(bus);
        }
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return paced;
    }

    // The device sink: PipeWire or PulseAudio (PipeWire serves the pulse
    // protocol too), then ALSA, each only when it opens and keeps time.
    // Empty when none does: the caller then plays into a silent sink that
    // runs in real time, as autoaudiosink's own fallbacks may not.
    static QByteArray probeDeviceSink()
    {
        for (const char* name : {"pulsesink", "pipewiresink", "alsasink"}) {
            GstElementFactory* factory = gst_element_factory_find(name);
            if (!factory) {
                continue;
            }
            gst_object_unref(factory);
            if (keepsTime(name)) {
                return QByteArray(name);
            }
        }
        return {};
    }

    GstClockTime runningTime() const
    {
        GstClock* clock = gst_element_get_clock(playbin);
        if (!clock) {
            return GST_CLOCK_TIME_NONE;
        }
        const GstClockTime now = gst_clock_get_time(clock);
        gst_object_unref(clock);
        const GstClockTime base = gst_element_get_base_time(playbin);
        return now > base ? now - base : 0;
    }

    // Moves the analyses whose sound has been heard into heardLevel/heardFft.
    void catchUp() const
    {
        const GstClockTime now = realtimeSink ? runningTime() : GST_CLOCK_TIME_NONE;
        auto heard = [&](GstClockTime end) { return !realtimeSink || now == GST_CLOCK_TIME_NONE || end <= now; };
        while (!levels.empty() && heard(levels.front().end)) {
            heardLevel = levels.front().value;
            levels.pop_front();
        }
        while (!spectra.empty() && heard(spectra.front().end)) {
            heardFft = spectra.front().value;
            haveFft = true;
            spectra.pop_front();
        }
    }

    void clearAnalyses()
    {
        levels.clear();
        spectra.clear();
        heardLevel = 0;
        heardFft.fill(0.0f);
        haveFft = false;
    }

    static GstClockTime analysisEnd(const GstStructure* s)
    {
        GstClockTime start = 0;
        GstClockTime duration = 0;
        gst_structure_get_clock_time(s, "running-time", &start);
        gst_structure_get_clock_time(s, "duration", &duration);
        return start + duration;
    }

    void takeLevel(const GstStructure* s)
    {
        const GValue* peaks = gst_structure_get_value(s, "peak");
        if (!peaks) {
            return;
        }
        // The level element still reports its channels as a GValueArray.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        auto* array = static_cast<GValueArray*>(g_value_get_boxed(peaks));
        if (!array || array->n_values == 0) {
            return;
        }
        auto channel = [&](guint i) {
            const double db = g_value_get_double(g_value_array_get_nth(array, std::min(i, array->n_values - 1)));
            return static_cast<quint32>(std::clamp(std::lround(dbToLinear(db) * kMaxLevel), 0L, long(kMaxLevel)));
        };
        const quint32 packed = channel(0) | (channel(1) << 16);
        G_GNUC_END_IGNORE_DEPRECATIONS
        levels.push_back({analysisEnd(s), packed});
        if (levels.size() > kMaxQueuedAnalyses) {
            levels.pop_front();
        }
    }

    void takeSpectrum(const GstStructure* s)
    {
        const GValue* magnitudes = gst_structure_get_value(s, "magnitude");
        if (!magnitudes) {
            return;
        }
        const bool list = GST_VALUE_HOLDS_LIST(magnitudes);
        if (!list && !GST_VALUE_HOLDS_ARRAY(magnitudes)) {
            return;
        }
        const guint count = list ? gst_value_list_get_size(magnitudes) : gst_value_array_get_size(magnitudes);
        TAnalysis<TFftBuffer> entry{analysisEnd(s), {}};
        for (guint i = 0; i < std::min<guint>(count, kFftBins); ++i) {
            const GValue* v = list ? gst_value_list_get_value(magnitudes, i) : gst_value_array_get_value(magnitudes, i);
            const double db = g_value_get_float(v);
            entry.value[i] = db <= kSpectrumThreshold ? 0.0f : static_cast<float>(std::min(1.0, dbToLinear(db)));
        }
        spectra.push_back(entry);
        if (spectra.size() > kMaxQueuedAnalyses) {
            spectra.pop_front();
        }
    }

    void readSampleRate() const
    {
        GstPad* pad = gst_element_get_static_pad(filters, "sink");
        if (!pad) {
            return;
        }
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            GstAudioInfo info;
            if (gst_audio_info_from_caps(&info, caps)) {
                sampleRate = GST_AUDIO_INFO_RATE(&info);
            }
            gst_caps_unref(caps);
        }
        gst_object_unref(pad);
    }

    void seek(qint64 ms)
    {
        gst_element_seek_simple(playbin, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                ms * GST_MSECOND);
        lastPosition = ms;
        // The flush restarts the running time; older analyses no longer fit.
        clearAnalyses();
        prerolled = false;
    }
};

TBassPlay::TBassPlay(QObject* parent, TAudioOutput output)
    : TAudioPlayerBase(parent)
    , d(std::make_unique<TPrivate>(this, output))
{
}

TBassPlay::~TBassPlay()
{
    if (d->ready()) {
        gst_element_set_state(d->playbin, GST_STATE_NULL);
        gst_bus_set_sync_handler(d->bus, nullptr, nullptr, nullptr);
        gst_object_unref(d->bus);
        gst_object_unref(d->playbin);
    }
}

QString TBassPlay::noOutputMessage()
{
    return initErrorText(QStringLiteral("没有可用的设备驱动程序。该设备可能已经在使用！"));
}

QString TBassPlay::backEndMissingMessage()
{
    return initErrorText(QStringLiteral("DirectX(或 ALSA) 没有安装！"));
}

TAudioOutput TBassPlay::Output() const
{
    return d->output;
}

bool TBassPlay::Initialize()
{
    if (d->initialised) {
        return d->ready() && d->initMessage.isEmpty();
    }
    d->initialised = true;
    if (!initGstreamer()) {
        reportInitMessage(backEndMissingMessage());
        return false;
    }
    QByteArray sinkName;
    if (d->output == TAudioOutput::aoDevice) {
        sinkName = d->probe ? d->probe() : TPrivate::probeDeviceSink();
        d->sinceProbe.start();
    }
    GstElement* sink = sinkName.isEmpty() ? nullptr : gst_element_factory_make(sinkName.constData(), nullptr);
    bool ok = true;
    if (!sink) {
        ok = d->output != TAudioOutput::aoDevice;
        d->realtimeSink = d->output != TAudioOutput::aoFakeFast;
        sink = gst_element_factory_make("fakesink", nullptr);
        if (sink) {
            g_object_set(sink, "sync", d->realtimeSink ? TRUE : FALSE, nullptr);
        }
    }
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* output = nullptr;
    if (playbin && sink) {
        output = d->buildOutput(sink); // takes the sink, also when it fails
    } else if (sink) {
        gst_object_unref(sink);
    }
    if (!output) {
        if (playbin) {
            gst_object_unref(playbin);
        }
        reportInitMessage(backEndMissingMessage());
        return false;
    }

    d->playbin = playbin;
    d->filters = output;
    // Sound only: a file with pictures or video still plays its audio track.
    constexpr guint kPlayAudioOnly = 0x2;
    g_object_set(playbin, "flags", kPlayAudioOnly, "audio-sink", output, nullptr);
    d->bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(d->bus, &TPrivate::onBusMessage, d.get(), nullptr);

    if (!ok) {
        d->deviceMissing = true;
        reportInitMessage(noOutputMessage());
    }
    return ok;
}

void TBassPlay::SetDeviceProbe(TDeviceProbe probe)
{
    d->probe = std::move(probe);
    d->sinceProbe.invalidate();
}

bool TBassPlay::DeviceMissing() const
{
    return d->deviceMissing;
}

void TBassPlay::retryDevice()
{
    if (!d->deviceMissing || !d->ready()) {
        return;
    }
    // A probe plays 0.3 s of silence on a device that works and fails at
    // once on one that is absent; the interval keeps a run of presses from
    // probing each time.
    if (d->sinceProbe.isValid() && d->sinceProbe.elapsed() < kDeviceRetryMs) {
        return;
    }
    const QByteArray name = d->probe ? d->probe() : TPrivate::probeDeviceSink();
    d->sinceProbe.start();
    GstElement* sink = name.isEmpty() ? nullptr : gst_element_factory_make(name.constData(), nullptr);
    if (!sink) {
        return;
    }
    // A device plays at the stream's pace (device sinks do by default).
    if (GST_IS_BASE_SINK(sink)) {
        g_object_set(sink, "sync", TRUE, nullptr);
    }
    // The new chain replaces the old one as a whole; the old one stays when
    // the new one cannot be built.
    GstElement* const oldElements[] = {d->equalizer, d->panorama, d->reverb, d->volume};
    GstElement* output = d->buildOutput(sink);
    if (!output) {
        d->equalizer = oldElements[0];
        d->panorama = oldElements[1];
        d->reverb = oldElements[2];
        d->volume = oldElements[3];
        return;
    }
    gst_element_set_state(d->playbin, GST_STATE_NULL);
    g_object_set(d->playbin, "audio-sink", output, nullptr);
    d->filters = output;
    d->realtimeSink = true;
    d->deviceMissing = false;
    d->initMessage.clear();
    reapplySettings();
    Q_EMIT OnOutputRestored();
}

QString TBassPlay::InitMessage() const
{
    return d->initMessage;
}

void TBassPlay::reportInitMessage(const QString& text)
{
    d->initMessage = text;
    if (!d->initMessageShown) {
        d->initMessageShown = true;
        Q_EMIT OnInitMessage(text);
    }
}

bool TBassPlay::Play(const QString& fileName, bool loop)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || !d->ready()) {
        return false;
    }
    const bool hadStream = d->hasStream;
    freeStream();
    retryDevice();
    if (!looksLikeAudio(info.absoluteFilePath())) {
        if (hadStream) {
            Q_EMIT OnStateChange();
        }
        return false;
    }

    gchar* uri = gst_filename_to_uri(QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
    if (!uri) {
        return false;
    }
    d->uri = uri;
    g_free(uri);
    d->filePath = info.absoluteFilePath();
    d->fileSize = info.size();
    d->loop = loop;
    d->hasStream = true;
    g_object_set(d->playbin, "uri", d->uri.constData(), nullptr);
    reapplySettings();

    if (gst_element_set_state(d->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        freeStream();
        Q_EMIT OnStateChange();
        return false;
    }
    d->state = TPlayState::psPlaying;
    Q_EMIT OnStateChange();
    return true;
}

void TBassPlay::freeStream()
{
    if (d->ready()) {
        gst_element_set_state(d->playbin, GST_STATE_NULL);
    }
    d->hasStream = false;
    d->uri.clear();
    d->filePath.clear();
    d->fileSize = 0;
    d->state = TPlayState::psStopped;
    d->buffering = false;
    d->prerolled = false;
    d->lengthAnnounced = false;
    d->pendingSeek = -1;
    d->sampleRate = 0;
    d->lengthMs = -1;
    d->lastPosition = 0;
    d->clearAnalyses();
}

void TBassPlay::Resume()
{
    if (d->hasStream && d->state != TPlayState::psPlaying) {
        // From READY (stopped) the stream starts again at its beginning.
        const bool restart = d->state == TPlayState::psStopped;
        if (gst_element_set_state(d->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            freeStream();
        } else {
            d->state = TPlayState::psPlaying;
            if (restart) {
                d->prerolled = false;
                d->lastPosition = 0;
            }
        }
    }
    Q_EMIT OnStateChange();
}

void TBassPlay::Stop()
{
    if (d->hasStream) {
        gst_element_set_state(d->playbin, GST_STATE_READY);
        d->state = TPlayState::psStopped;
        d->buffering = false;
        d->prerolled = false;
        d->pendingSeek = -1;
        d->lastPosition = 0;
        d->clearAnalyses();
    }
    Q_EMIT OnStateChange();
}

void TBassPlay::Pause()
{
    if (d->hasStream && d->state == TPlayState::psPlaying) {
        d->lastPosition = Position();
        gst_element_set_state(d->playbin, GST_STATE_PAUSED);
        d->state = TPlayState::psPaused;
    }
    Q_EMIT OnStateChange();
}

TPlayState TBassPlay::State() const
{
    if (!d->hasStream) {
        return TPlayState::psStopped;
    }
    if (d->state == TPlayState::psPlaying && d->buffering) {
        return TPlayState::psStalled;
    }
    return d->state;
}

bool TBassPlay::IsPlaying() const
{
    return State() == TPlayState::psPlaying;
}

bool TBassPlay::HasStream() const
{
    return d->hasStream;
}

qint64 TBassPlay::Length() const
{
    if (!d->hasStream) {
        return 0;
    }
    if (d->lengthMs < 0) {
        gint64 duration = 0;
        if (gst_element_query_duration(d->playbin, GST_FORMAT_TIME, &duration) && duration >= 0) {
            d->lengthMs = (duration + GST_MSECOND / 2) / GST_MSECOND;
        }
    }
    return std::max<qint64>(d->lengthMs, 0);
}

qint64 TBassPlay::Position() const
{
    if (!d->hasStream || d->state == TPlayState::psStopped) {
        return 0;
    }
    if (!d->prerolled) {
        return d->pendingSeek >= 0 ? d->pendingSeek : d->lastPosition;
    }
    gint64 position = 0;
    if (gst_element_query_position(d->playbin, GST_FORMAT_TIME, &position) && position >= 0) {
        d->lastPosition = (position + GST_MSECOND / 2) / GST_MSECOND;
    }
    return d->lastPosition;
}

void TBassPlay::SetPosition(qint64 ms)
{
    if (!d->hasStream || d->state == TPlayState::psStopped) {
        return;
    }
    const qint64 length = Length();
    ms = std::max<qint64>(ms, 0);
    if (length > 0) {
        ms = std::min(ms, length);
    }
    if (!d->prerolled) {
        // Seeking before the first preroll is lost; do it once ready.
        d->pendingSeek = ms;
        return;
    }
    d->seek(ms);
}

bool TBassPlay::Looping() const
{
    return d->hasStream && d->loop.load();
}

void TBassPlay::SetLooping(bool on)
{
    d->loop = on;
    Q_EMIT OnStateChange();
}

quint32 TBassPlay::Level() const
{
    if (State() != TPlayState::psPlaying) {
        return 0;
    }
    d->catchUp();
    return d->heardLevel;
}

bool TBassPlay::GetFFT(TFftBuffer& buffer) const
{
    if (State() != TPlayState::psPlaying) {
        buffer.fill(0.0f);
        return false;
    }
    d->catchUp();
    buffer = d->heardFft;
    return d->haveFft;
}

QString TBassPlay::FileName() const
{
    return d->hasStream ? QFileInfo(d->filePath).fileName() : QString();
}

QString TBassPlay::InfoText() const
{
    if (!d->hasStream) {
        return QString();
    }
    if (d->sampleRate == 0) {
        d->readSampleRate();
    }
    const qint64 length = Length();
    // Bytes per second / 125 is kbit/s; a length not yet known gives 0.
    const qint64 kbps = length > 0 ? qRound64(static_cast<double>(d->fileSize) / (length / 1000.0 * 125.0)) : 0;
    return QStringLiteral("频率:%1khz 码率:%2kbps 长度:%3")
        .arg(d->sampleRate / 1000)
        .arg(kbps)
        .arg(FormatDuration(length));
}

double TBassPlay::reverbWetLevel(int level)
{
    // The settings know the reverb as a level 0..32 (the old mix ran from
    // -16 dB to 0 dB of wet signal). Here 0 is dry and 32 a wet share of 0.6:
    // clearly a hall, with the music still in front. Higher stored levels
    // stay at the top.
    return 0.6 * std::clamp(level, 0, 32) / 32.0;
}

double TBassPlay::bandWidthHz(double centreHz)
{
    // Half the width (9 semitones) on either side of the centre.
    const double half = kBandWidthSemitones / 2.0 / 12.0;
    return centreHz * (std::exp2(half) - std::exp2(-half));
}

void TBassPlay::applyVolume(double volume)
{
    if (d->ready()) {
        g_object_set(d->volume, "volume", volume, nullptr);
    }
}

void TBassPlay::applyBalance(double balance)
{
    if (d->ready()) {
        g_object_set(d->panorama, "panorama", static_cast<gfloat>(balance), nullptr);
    }
}

void TBassPlay::applyEqualizer(bool on)
{
    for (int band = 0; band < kBandCount; ++band) {
        applyEqGain(band, on ? EqGain(band) : 0);
    }
}

void TBassPlay::applyEqGain(int band, int gain)
{
    if (!d->ready()) {
        return;
    }
    GObject* b = gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(d->equalizer), static_cast<guint>(band));
    if (b) {
        g_object_set(b, "gain", std::clamp(static_cast<double>(gain), kMinBandGain, kMaxBandGain), nullptr);
        g_object_unref(b);
    }
}

void TBassPlay::applyReverb(bool on)
{
    if (d->ready() && !on) {
        g_object_set(d->reverb, "level", 0.0f, nullptr);
    }
}

void TBassPlay::applyReverbLevel(int level)
{
    if (d->ready() && Reverb()) {
        g_object_set(d->reverb, "level", static_cast<gfloat>(reverbWetLevel(level)), nullptr);
    }
}

void TBassPlay::drainBus()
{
    d->wakePending = false;
    bool changed = false;
    while (GstMessage* msg = gst_bus_pop(d->bus)) {
        switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_ERROR:
            if (d->hasStream) {
                GError* error = nullptr;
                gst_message_parse_error(msg, &error, nullptr);
                qWarning("corvala audio: %s: %s", qUtf8Printable(d->filePath), error ? error->message : "error");
                g_clear_error(&error);
                freeStream();
                changed = true;
            }
            break;
        case GST_MESSAGE_EOS:
            if (d->hasStream && d->state == TPlayState::psPlaying) {
                if (d->loop.load()) {
                    // A loop starts over here, on this thread. Queueing the
                    // file again from playbin's about-to-finish makes playbin
                    // switch sources on the streaming thread, and a stop or a
                    // new file during that switch deadlocks the two threads
                    // (GStreamer 1.22): the window would freeze on stage.
                    d->seek(0);
                } else {
                    gst_element_set_state(d->playbin, GST_STATE_READY);
                    d->state = TPlayState::psStopped;
                    d->prerolled = false;
                    d->lastPosition = 0;
                    d->clearAnalyses();
                    changed = true;
                }
            }
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (d->hasStream) {
                d->prerolled = true;
                if (d->pendingSeek >= 0) {
                    const qint64 target = d->pendingSeek;
                    d->pendingSeek = -1;
                    d->seek(target);
                }
                if (!d->lengthAnnounced) {
                    d->lengthAnnounced = true;
                    d->lengthMs = -1;
                    d->readSampleRate();
                    changed = true;
                }
            }
            break;
        case GST_MESSAGE_DURATION_CHANGED:
            d->lengthMs = -1;
            break;
        case GST_MESSAGE_BUFFERING: {
            gint percent = 100;
            gst_message_parse_buffering(msg, &percent);
            const bool buffering = percent < 100;
            if (buffering != d->buffering) {
                d->buffering = buffering;
                changed = true;
            }
            break;
        }
        case GST_MESSAGE_ELEMENT:
            if (d->hasStream && d->state != TPlayState::psStopped) {
                const GstStructure* s = gst_message_get_structure(msg);
                if (gst_structure_has_name(s, "level")) {
                    d->takeLevel(s);
                } else if (gst_structure_has_name(s, "spectrum")) {
                    d->takeSpectrum(s);
                }
            }
            break;
        default:
            break;
        }
        gst_message_unref(msg);
    }
    if (changed) {
        Q_EMIT OnStateChange();
    }
}
