// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <mutex>

// The bytes of one queued item that have reached the server: written by upload progress on the
// protocols' threads and by the send queue, read by its progress refresh. Each access holds the
// lock for that one read or write.
class CompteurDOctets {
public:
    [[nodiscard]] qint64 valeur() const
    {
        const std::scoped_lock garde(verrou);
        return valeur_;
    }

    void definir(qint64 valeur)
    {
        const std::scoped_lock garde(verrou);
        valeur_ = valeur;
    }

private:
    mutable std::mutex verrou;
    qint64 valeur_ = 0;
};
