#pragma once

// Told when easyZVT starts a job (right when it is started) and when its activity watch finds it no longer
// active. Listeners must not be destroyed while registered with the controller.
class KxEasyzvtActivityAware
{
public:
    virtual ~KxEasyzvtActivityAware() = default;

    virtual void easyzvtBecameActive() = 0;
    virtual void easyzvtBecameInactive() = 0;
};
