#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Sums the physics steps and the frames that it is told of, and shows one of the two sums.
class TimerClass {
public:
    float time() const { return _time; }

    void Step() {
        _fixedUpdateTime += Time::kStepSeconds;
        BeginFixedUpdate();
    }

    void Update() { _updateTime += Time::delta(); }
    void BeginFixedUpdate() { _time = _fixedUpdateTime; }
    void BeginUpdate() { _time = _updateTime; }

private:
    float _fixedUpdateTime = 0;
    float _updateTime = 0;
    float _time = 0;
};

/// The battle's scaled time. Online the host broadcasts it, and every peer, the host too, then runs on an estimate from
/// the last two broadcasts, one interval behind, so that the clock never jumps.
class BattleTimer : public Component {
public:
    float battleTime() const;
    float battleTimeRaw() const { return _battleTime; }
    void RecordRecvTime(float time);
    /// Seconds between the last two broadcasts.
    float recvInterval() const { return _newer.recvTime - _older.recvTime; }
    /// Two broadcasts have arrived.
    bool isReady() const { return _receiptCount >= 2; }

protected:
    void OnFrame() override;

private:
    struct Receipt {
        float recvTime = 0;  ///< on this peer's scaled clock
        float recved = 0;    ///< the battle time that it carried
    };

    float Estimate() const;
    void Broadcast();

    float _battleTime = 0;
    float _timeFromSend = 1;
    float _readyLerp = 0;  ///< seconds since the timer became ready
    int _receiptCount = 0;
    Receipt _older;
    Receipt _newer;
};

}  // namespace zentrox
