// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>

// One photo queued in a send batch.
struct ElementDEnvoi {
    // Where the item stands. `echec` carries the user text of its failure.
    class Etat {
    public:
        enum class Cas : std::uint8_t { echec, enAttente, preparation, enCours, envoye, annule };

        static Etat echec(const QString& texte) { return {Cas::echec, texte}; }
        static Etat enAttente() { return {Cas::enAttente, {}}; }
        static Etat preparation() { return {Cas::preparation, {}}; }
        static Etat enCours() { return {Cas::enCours, {}}; }
        static Etat envoye() { return {Cas::envoye, {}}; }
        static Etat annule() { return {Cas::annule, {}}; }

        [[nodiscard]] Cas cas() const { return cas_; }
        [[nodiscard]] const QString& texte() const { return texte_; }
        // Not finished yet: waiting, being prepared or being sent.
        [[nodiscard]] bool restant() const
        {
            return cas_ == Cas::enAttente || cas_ == Cas::preparation || cas_ == Cas::enCours;
        }

        friend bool operator==(const Etat&, const Etat&) = default;

    private:
        Etat(Cas cas, const QString& texte) : cas_(cas), texte_(texte) {}
        Cas cas_;
        QString texte_;
    };

    QUuid id;           // the photo's identifier
    QString nom;        // the photo's file name
    qint64 taille = 0;  // bytes to send
    qint64 envoyes = 0; // bytes that reached the server, at most `taille`
    Etat etat = Etat::enAttente();
    int essais = 0; // retries made

    friend bool operator==(const ElementDEnvoi&, const ElementDEnvoi&) = default;
};
