#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The app's native side: adverts, analytics, language, vibration. On a phone this is
// the host platform's code; on the desktop our own stand-in. Calls go out with one
// argument; answers come back as named messages, delivered on the main thread by pump().
class NativeBridge {
  public:
    using Argument = std::variant<std::string, int32_t, int64_t>;
    using MessageHandler = std::function<void(const std::string& method, const std::string& text)>;

    virtual ~NativeBridge() = default;

    virtual void call(std::string_view method, const Argument& argument) = 0;
    virtual bool hasVibrator() const = 0;
    virtual void vibrate(int64_t milliseconds) = 0;
    virtual void vibrateDefault() = 0;
    virtual void cancelVibration() = 0;

    // Where answers go; the game sets this once.
    void setMessageHandler(MessageHandler handler) { handler_ = std::move(handler); }
    // Delivers queued answers; called once a frame on the main thread.
    virtual void pump() {}

  protected:
    void deliver(const std::string& method, const std::string& text) {
        if (handler_) handler_(method, text);
    }

  private:
    MessageHandler handler_;
};

// Records every call and answers only when told to: for tests and scripted runs.
class RecordingBridge final : public NativeBridge {
  public:
    struct Call {
        std::string method;
        Argument argument;
        std::string text() const;  // the argument as text, numbers in decimal
    };

    // Records the call, then queues the answers set for its method in `replies`.
    void call(std::string_view method, const Argument& argument) override;
    bool hasVibrator() const override { return vibratorPresent; }
    void vibrate(int64_t milliseconds) override { vibrations.push_back(milliseconds); }
    void vibrateDefault() override { vibrations.push_back(-1); }
    void cancelVibration() override { ++cancels; }

    // Queues an answer, delivered at the next pump().
    void answer(std::string method, std::string text = {}) {
        queued_.emplace_back(std::move(method), std::move(text));
    }
    void pump() override;
    size_t queuedCount() const { return queued_.size(); }

    // The arguments of every call to one method, in order.
    std::vector<std::string> textsOf(std::string_view method) const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::vector<int64_t> vibrations;  // -1 = the default vibration
    int cancels = 0;
    bool vibratorPresent = true;
    // Answers sent for every call of a method, e.g. "showRewardsVideoAd" →
    // {"OnShowRewardsVideoAdFinished"}: a native side that always completes. The text of
    // each answer is empty.
    std::map<std::string, std::vector<std::string>, std::less<>> replies;

  private:
    std::vector<std::pair<std::string, std::string>> queued_;
};

}  // namespace engine
