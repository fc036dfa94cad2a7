// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Coffre.h"

#include <QHash>

#include <mutex>

// A vault that keeps the secrets in memory only, for a server list that must not touch the
// keychain. Safe on any thread; storing never fails and the label is not kept.
class CoffreEnMemoire : public Coffre {
public:
    [[nodiscard]] std::optional<SecretsDuServeur> lire(const QUuid& id) override;
    [[nodiscard]] std::optional<ErreurDeTrousseau> enregistrer(
        const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle) override;
    void effacer(const QUuid& id) override;
    void toutEffacer() override;

private:
    std::mutex verrou;
    QHash<QUuid, SecretsDuServeur> secrets;
};
