// Saves a 1999-element list over and over, each round with a new generation, until it is killed.
// Prints "saved <generation>" after each completed save.

#include "StorageTestItem.h"
#include "managers/ElementStorageManager.h"

#include <QCoreApplication>

#include <cstdio>

// There is no loop here: the finished load starts the first round and each finished save starts
// the next, all from the event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: element_storage_soak_writer <folder>\n");
        return 2;
    }
    // Declared before the manager because its callbacks refer to both variables, which must
    // outlive it.
    std::vector<StorageTestItem> items;
    std::int64_t generation = 0;
    // The loaded callback takes up the stored generation, so a restart goes on counting: a file of
    // generation 41 makes 42 the next round.
    ElementStorageManager<StorageTestItem> manager(
        QStringLiteral("transactions.json"), QString::fromLocal8Bit(argv[1]),
        {.supplier =
             [&items] {
                 return std::vector<std::reference_wrapper<const StorageTestItem>>(items.begin(), items.end());
             },
         .reader = [&items](const kx::json::Json& object) { items.push_back(StorageTestItem::fromJson(object)); },
         .cleared = [&items] { items.clear(); },
         .loaded = [&items, &generation] { generation = items.empty() ? 0 : items.front().generation; }});

    auto nextRound = [&] {
        ++generation;
        items.clear();
        for (int i = 0; i < 1999; ++i)
            items.push_back({"id-" + std::to_string(i), generation});
        manager.save();
    };
    // Connected for one signal only, since a second start would run two chains of saves side by
    // side.
    QObject::connect(&manager, &ElementStorageManagerBase::loadFinished, &app, nextRound, Qt::SingleShotConnection);
    QObject::connect(&manager, &ElementStorageManagerBase::saveFinished, &app, [&](bool written) {
        if (written)
            std::printf("saved %lld\n", static_cast<long long>(generation));
        // Flushed each round, because output still buffered would be lost when the process is
        // killed. A failed save prints nothing, but the next round still follows.
        std::fflush(stdout);
        nextRound();
    });
    manager.load();
    return app.exec();
}
