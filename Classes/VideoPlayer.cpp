/*
 * Plays a video through a platform player and hands its frames out as textures by reading the same
 * file again with an asset reader. loadVideo starts an asynchronous load that ends in prepareAsset
 * on the main run loop, where the player item and its observers are set up. The video is ready
 * once both the item's status and the current-item callback have arrived. playToTexture then
 * starts the reader and the player, and curFrameTexture reads samples forward until they pass the
 * player's time. unloadPlayer returns the object to its empty state, and a new load may follow.
 */
#include "Classes/VideoPlayer.h"
#include <atomic>
#include <cstdio>
#include "Platform/Shell/MoviePlayer.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/URLConnection.h"

namespace
{
// One flag for all players, set by the route notification and cleared by pause. It is atomic, so
// setting and reading it need no lock.
std::atomic<bool> g_AudioRouteChanged{false};

// The "status" observation's context.
const int kStatusContextTag = 1;
// The address identifies the observer when it is removed; the number behind it is not read.
const void* const kStatusContext = &kStatusContextTag;

plat::CMTime TimestampOf(const plat::PixelBuffer& sample)
{
    // In steps of 1/600 s a time such as 0.5 s is exact, at 300/600.
    return plat::CMTime::MakeWithSeconds(sample.presentationTime, 600);
}
} // namespace

// The object must be owned by a shared_ptr, because loading calls shared_from_this and
// weak_from_this.
std::shared_ptr<VideoPlayer> VideoPlayer::init()
{
    return std::shared_ptr<VideoPlayer>(new VideoPlayer());
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    plat::URLParts parts;
    return plat::ParseURL(url, parts) && parts.scheme == "file";
}

bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<plat::AVAsset> asset = plat::AVAsset::URLAssetWithURL(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    // The player, the asset and the keys stay alive until the main queue has run the preparation.
    asset->LoadValuesAsynchronouslyForKeys(keys, [self = shared_from_this(), asset, keys] {
        // prepareAsset changes members without a lock, so it is posted to the main run loop
        // instead of running inside the load's callback.
        plat::RunLoop::Main().Post([self, asset, keys] { self->prepareAsset(asset, keys); });
    });
    // True means that loading has begun; a missing file or an unplayable item is reported later.
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<plat::AVAsset>& asset, const std::vector<std::string>& keys)
{
    // All checks come before the first change, so a failed load leaves the previous item and
    // player in place.
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValueForKey(key, &error) == plat::AVAsset::kStatusFailed)
        {
            reportError(error, std::string(), "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    if (_playerItem != nullptr)
    {
        // The old item's observers go first, since a late status from it would make
        // observeItemStatus read the new _playerItem.
        _playerItem->RemoveStatusObserver(kStatusContext);
        plat::NotificationCenter::Default().RemoveObserver(this, plat::kPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
    _playerItem = plat::AVPlayerItem::PlayerItemWithAsset(asset);
    // Weak, because this object owns the item and the player that hold the callbacks; strong
    // references would form a cycle and keep all of them alive.
    const std::weak_ptr<VideoPlayer> weak = weak_from_this();
    _playerItem->AddStatusObserver(kStatusContext, true, [weak](int status) {
        if (const std::shared_ptr<VideoPlayer> self = weak.lock())
            self->observeItemStatus(status);
    });
    // Compared by address and not dereferenced. It filters out the ends of other players' items,
    // which arrive under the same notification name.
    const plat::AVPlayerItem* item = _playerItem.get();
    plat::NotificationCenter::Default().AddObserver(this, plat::kPlayerItemDidPlayToEndTimeNotification,
                                                    [weak, item](const plat::Notification& notification) {
                                                        const std::shared_ptr<VideoPlayer> self = weak.lock();
                                                        if (self != nullptr && notification.object == item)
                                                            self->playerItemDidReachEnd();
                                                    });
    // The player outlives a change of item, so this setup runs once until cleanupPlayer drops the
    // player.
    if (_player == nullptr)
    {
        _player = plat::AVPlayer::PlayerWithPlayerItem(_playerItem);
        _player->AddCurrentItemObserver(this, true, [weak](const std::shared_ptr<plat::AVPlayerItem>& current) {
            if (const std::shared_ptr<VideoPlayer> self = weak.lock())
                self->observeCurrentItem(current);
        });
        _player->SetAllowsExternalPlayback(false);
        // A failure to activate the audio session is ignored and playback goes on.
        std::string ignored;
        plat::AVAudioSession::SharedInstance().SetActive(true, &ignored);
        plat::NotificationCenter::Default().AddObserver(this, plat::kAudioSessionRouteChangeNotification,
                                                        [](const plat::Notification&) { audioRouteChanged(); });
    }
    // A player made just above already holds the new item and merely seeks to the start; a kept
    // player still holds the old one.
    if (_player->CurrentItem() != _playerItem)
        _player->ReplaceCurrentItemWithPlayerItem(_playerItem);
    else
        _player->SeekToTime(plat::CMTime::Zero());
}

void VideoPlayer::observeCurrentItem(const std::shared_ptr<plat::AVPlayerItem>& item)
{
    if (item != nullptr)
        m_ItemReady = true;
    BecomeReadyIfBoth();
}

void VideoPlayer::observeItemStatus(int status)
{
    if (status == plat::AVPlayerItem::kStatusReadyToPlay)
    {
        const std::shared_ptr<plat::AVAsset>& asset = _playerItem->Asset();
        // Without a video track the earlier size is left as it is.
        if (asset->VideoTrackCount() > 0)
            asset->NaturalSize(_videoWidth, _videoHeight);
        _duration = _playerItem->Duration();
        m_AssetReady = true;
        BecomeReadyIfBoth();
    }
    else if (status == plat::AVPlayerItem::kStatusFailed)
        reportError(_playerItem->Error(), std::string(), "prepareAsset");
}

void VideoPlayer::BecomeReadyIfBoth()
{
    // The two callbacks may come in either order; the later one gets past this check. Once both
    // flags are set, a further callback tells the delegate again.
    if (!m_AssetReady || !m_ItemReady)
        return;
    m_PlayerReady = true;
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerReady();
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged() { g_AudioRouteChanged = true; }
bool VideoPlayer::IsAudioRouteChanged() { return g_AudioRouteChanged; }

// play takes null as the request for textures, so a missing view has to be refused here.
bool VideoPlayer::playToView(VideoPlayerView* view) { return view != nullptr && play(view); }
bool VideoPlayer::playToTexture() { return play(nullptr); }

bool VideoPlayer::play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->setPlayer(_player);
    else
        prepareReader();
    _curFrameTimestamp = plat::CMTime::Zero();
    _lastFrameTimestamp = plat::CMTime::Zero();
    _player->Play();
    return true;
}

void VideoPlayer::prepareReader()
{
    if (!m_PlayerReady)
        return;
    // A reader goes forward through the file once, so each start cancels the old one and builds
    // another.
    cleanupAssetReader();
    const std::shared_ptr<plat::AVAsset>& asset = _playerItem->Asset();
    if (!asset->IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    _reader = plat::AVAssetReader::AssetReaderWithAsset(asset, &error);
    if (!error.empty())
        reportError(error, std::string(), "prepareReader");
    // The range and the output must be set before StartReading.
    if (_reader != nullptr)
        _reader->SetTimeRange(plat::CMTime::Zero(), _duration);
    _videoOut = std::make_shared<plat::AVAssetReaderTrackOutput>(plat::AVAssetReaderTrackOutput::kPixelFormatBGRA);
    // Samples may share the reader's memory, so they must be treated as read-only.
    _videoOut->alwaysCopiesSampleData = false;
    if (_reader == nullptr || !_reader->CanAddOutput(_videoOut))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    _reader->AddOutput(_videoOut);
    if (!_reader->StartReading())
    {
        reportError(_reader->Error(), std::string(), "prepareReader");
        return;
    }
    // Releases the earlier sampling and its sample before a new one is set up in the same
    // variable.
    cleanupCVTextureCache();
    plat::InitVideoSampling(_videoSampling);
}

int64_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    // Taken first, as the answer whenever no newer frame is due.
    int64_t texture = static_cast<int64_t>(plat::CurrentVideoSamplingTexture(_videoSampling));
    const plat::CMTime now = _player != nullptr ? _player->CurrentTime() : plat::CMTime::Zero();
    // A rate of zero while the flag is set is taken as a stop caused by the route change, and
    // playback resumes. pause clears the flag, so an explicit pause is respected.
    if (g_AudioRouteChanged && _player != nullptr && _player->Rate() == 0.0f)
        _player->SetRate(1.0f);
    if (plat::CMTimeCompare(now, _curTime) == 0 || _reader->GetStatus() != plat::AVAssetReader::kStatusReading)
        return texture;
    _curTime = now;
    // Reads until a sample lies after the player's time. With frames every 0.1 s and a time of
    // 0.25, samples up to 0.3 are read and 0.3 is shown; a query at 0.28 then reads nothing, as
    // 0.3 is still ahead.
    while (_reader->GetStatus() == plat::AVAssetReader::kStatusReading && plat::CMTimeCompare(_curFrameTimestamp, _curTime) <= 0)
    {
        // The old sample is let go before the next is fetched, so one at most is held here.
        _cmSampleBuffer.reset();
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        // No more samples: the texture is released too, and 0 tells the caller that there is none.
        if (_cmSampleBuffer == nullptr)
        {
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = TimestampOf(*_cmSampleBuffer);
    }
    // If the loop read nothing the two timestamps are equal, and the texture taken at the top is
    // returned.
    if (plat::CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) < 0)
    {
        _lastFrameTimestamp = _curFrameTimestamp;
        int width = 0;
        int height = 0;
        texture = static_cast<int64_t>(plat::TextureFromSampleBuffer(_videoSampling, _cmSampleBuffer, width, height));
        _videoWidth = width;
        _videoHeight = height;
    }
    return texture;
}

bool VideoPlayer::isPlaying() const
{
    // m_PlayerReady implies that _player exists: it is set after the player is made, and
    // unloadPlayer clears it.
    return m_PlayerReady && _player->Rate() != 0.0f;
}

void VideoPlayer::pause()
{
    // Cleared even if nothing is playing, so that curFrameTexture does not undo the pause.
    g_AudioRouteChanged = false;
    if (m_PlayerReady && _player->Rate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (m_PlayerReady && _player->Rate() == 0.0f)
        _player->Play();
}

void VideoPlayer::rewind() { seekToTimestamp(plat::CMTime::Zero()); }

void VideoPlayer::seekTo(float seconds) { seekToTimestamp(plat::CMTime::MakeWithSeconds(seconds, 1)); }

void VideoPlayer::seekToTimestamp(const plat::CMTime& time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    // Both timestamps move along with the player, so the comparisons in curFrameTexture start from
    // the new time.
    _curFrameTimestamp = time;
    _lastFrameTimestamp = time;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    // One entry for each audio track, all at the same volume. Without audio tracks the mix is
    // empty and the call still succeeds.
    std::vector<plat::AVPlayerItem::AudioMixInputParameters> mix;
    for (int trackID : _playerItem->Asset()->AudioTrackIDs())
        mix.push_back({trackID, volume});
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::videoSize(double& width, double& height) const
{
    width = _videoWidth;
    height = _videoHeight;
}

float VideoPlayer::durationSeconds() const
{
    return _duration.IsValid() ? static_cast<float>(_duration.Seconds()) : 0.0f;
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoWidth = 0.0;
    _videoHeight = 0.0;
    _curTime = plat::CMTime::Zero();
    _duration = plat::CMTime::Zero();
    _lastFrameTimestamp = plat::CMTime::Zero();
    _curFrameTimestamp = plat::CMTime::Zero();
    // All three flags must fall together; if one stayed set, the next load would count as ready
    // after a single callback.
    m_ItemReady = false;
    m_AssetReady = false;
    m_PlayerReady = false;
}

void VideoPlayer::reportError(const std::string& localizedDescription, const std::string& localizedFailureReason, const char* category)
{
    std::printf("[%s]Error: %s\n", category, localizedDescription.c_str());
    // An empty reason still prints an empty line, so a report made here takes two lines.
    std::printf("%s\n", localizedFailureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const char* message, const char* category)
{
    std::printf("[%s]Error: %s\n", category, message);
}

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    plat::ReleaseVideoSampling(_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
    _videoOut.reset();
}

void VideoPlayer::cleanupPlayer()
{
    // The observers go before the pause and the release, so taking the player down does not call
    // back into this object. The status observer is removed through the current item, which
    // prepareAsset keeps equal to _playerItem.
    if (_player != nullptr)
    {
        plat::NotificationCenter::Default().RemoveObserver(this, plat::kAudioSessionRouteChangeNotification);
        if (_player->CurrentItem() != nullptr)
            _player->CurrentItem()->RemoveStatusObserver(kStatusContext);
        _player->RemoveCurrentItemObserver(this);
        _player->Pause();
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        plat::NotificationCenter::Default().RemoveObserver(this, plat::kPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
}
