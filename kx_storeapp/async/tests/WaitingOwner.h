#pragma once
// An object whose coroutine waits through guarded() and then touches itself, as a service does: if the
// guard let a resumption through after the object is gone, the write below would land in freed memory.

#include "async/Guarded.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <type_traits>

class WaitingOwner : public QObject
{
public:
    // Appends what the operation gave to `taken`, and "done" for a void operation.
    template <typename Awaitable> QCoro::Task<> take(Awaitable operation, QStringList* taken)
    {
        auto waiting = kx::async::guarded(this, std::move(operation));
        const auto result = co_await waiting;
        if (!result)
            co_return;
        ++_resumptions;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(result)>, bool>)
            taken->append(QStringLiteral("done"));
        else
            taken->append(*result + QStringLiteral(" #") + QString::number(_resumptions));
    }

    // Catches what the operation throws and appends "thrown".
    QCoro::Task<> takeOrCatch(QCoro::Task<QString> operation, QStringList* taken)
    {
        try {
            auto waiting = kx::async::guarded(this, std::move(operation));
            const std::optional<QString> result = co_await waiting;
            if (!result)
                co_return;
            ++_resumptions;
            taken->append(*result);
        } catch (const std::exception&) {
            ++_resumptions;
            taken->append(QStringLiteral("thrown"));
        }
    }

private:
    int _resumptions = 0;
};
