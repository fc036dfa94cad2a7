// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

// Calls handed from any thread to the thread this object lives on, run there in the order they
// came, at the next turn of its event loop; calls still waiting when the object goes never run.
// The calls wait under a lock of ours and the event posted carries nothing else, so that the
// hand-over stays visible to ThreadSanitizer (Qt's own queue is not built with it).
class FileDAppels : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FileDAppels() override;

    void poster(std::function<void()> appel);

private:
    Q_INVOKABLE void vider();

    std::mutex verrou;
    std::vector<std::function<void()>> enAttente; // guarded by verrou
};
