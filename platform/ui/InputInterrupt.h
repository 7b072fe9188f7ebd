#pragma once
// TInputInterrupt: the user's next press or key, for something that runs on its own (a
// demonstration) and ends at any touch. While armed, a press on any window (mouse or
// tablet) or a key calls onInterrupt and is taken, so it starts no stroke and no command;
// a press taken has its moves and its release taken too, even after disarming.

#include <QObject>
#include <functional>

namespace plat {

class TInputInterrupt : public QObject {
public:
    explicit TInputInterrupt(std::function<void()> onInterrupt, QObject* parent = nullptr);
    ~TInputInterrupt() override;

    // Starts taking presses and keys (watching the whole application).
    void Arm();
    // Stops taking them; a release still owed is taken when it comes.
    void Disarm();
    bool Armed() const { return armed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Install(bool on);
    void Interrupt();

    std::function<void()> onInterrupt_;
    bool armed_ = false;
    bool installed_ = false;
    bool releaseOwed_ = false; // a press was taken: its release is taken too
};

} // namespace plat
