// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <chrono>
#include <memory>

// A server in memory, reached through destinations whose faults the test scripts: a refused
// login, a folder that cannot be made, uploads cut after some bytes, a wrong size reported,
// writes slowed down on a clock. Everything runs on the main thread.
struct ServeurScripte {
    struct Envoi {
        QString chemin;
        qint64 decalage = 0;
        Horloge::Instant quand;
        QByteArray local; // the whole local file at the time of the call
    };

    // What the remote side holds: path -> bytes.
    QHash<QString, QByteArray> fichiers;

    // Faults.
    std::optional<ErreurDEnvoi> refusALaConnexion;
    std::optional<ErreurDEnvoi> refusDuDossier;
    // Each entry cuts one upload: it writes this many bytes of the call, then fails with `reseau`.
    QList<qint64> coupures;
    // The chunk of a server that may write the parts of one chunk in any order: a cut upload goes
    // back to the start of its last chunk. 0: writes land in order.
    qint64 blocsDansLeDesordre = 0;
    // Uploads after which the size read back is one byte short.
    int taillesFausses = 0;
    // Size reads whose answer is lost on the way back (they fail with `reseau`).
    int mesuresPerdues = 0;
    // An error every upload throws after its bytes are written.
    std::optional<ErreurDEnvoi> erreurDEnvoi;
    // Slow writes: this many bytes per second of `horloge`; 0 writes at once.
    qint64 octetsParSeconde = 0;
    // Uploads from this call on (counted from 0) write nothing and wait on `horloge` until they
    // are interrupted.
    std::optional<qsizetype> bloquesAPartirDe;
    Horloge* horloge = nullptr;
    // Each entry fails one rename with its error, after removing the file of the new name when
    // `ancienRetire` (as a server that cannot replace in one step), or after renaming when `fait`
    // (an answer lost on the way back).
    struct RenommageRefuse {
        ErreurDEnvoi erreur;
        bool ancienRetire = false;
        bool fait = false;
    };
    QList<RenommageRefuse> renommagesRefuses;
    // An error every removal throws, the file left where it is.
    std::optional<ErreurDEnvoi> refusDeSuppression;

    // What happened.
    int connexions = 0;
    int deconnexions = 0;
    int annulations = 0;
    QList<QString> dossiersCrees;
    QList<Envoi> envois;
    QList<std::pair<QString, QString>> renommages;
};

class DestinationScriptee : public Destination {
public:
    // `entier`: uploads show only once whole, as in an object store.
    explicit DestinationScriptee(std::shared_ptr<ServeurScripte> serveur, bool entier = false)
        : serveur(std::move(serveur)), entier(entier)
    {
    }

    QCoro::Task<> connecter() override
    {
        ++serveur->connexions;
        // As over a network, connecting lets the other workers run.
        co_await ceder();
        if (serveur->refusALaConnexion)
            throw *serveur->refusALaConnexion;
    }
    QCoro::Task<> deconnecter() override
    {
        ++serveur->deconnexions;
        co_return;
    }
    QCoro::Task<> creerDossier(QString chemin) override
    {
        if (serveur->refusDuDossier)
            throw *serveur->refusDuDossier;
        serveur->dossiersCrees.append(chemin);
        co_return;
    }
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override
    {
        if (serveur->mesuresPerdues > 0) {
            --serveur->mesuresPerdues;
            throw ErreurDEnvoi::reseau(QStringLiteral("coupure"));
        }
        const auto fichier = serveur->fichiers.constFind(chemin);
        if (fichier == serveur->fichiers.cend())
            co_return std::nullopt;
        if (serveur->taillesFausses > 0) {
            --serveur->taillesFausses;
            co_return fichier->size() - 1;
        }
        co_return fichier->size();
    }
    QCoro::Task<> envoyer(
        QString local, QString chemin, qint64 decalage, std::function<void(qint64)> progression) override
    {
        annule = false;
        QFile fichier(local);
        if (!fichier.open(QIODevice::ReadOnly))
            throw ErreurDEnvoi::autre(QStringLiteral("local file unreadable"));
        const QByteArray tout = fichier.readAll();
        const qsizetype rang = serveur->envois.size();
        serveur->envois.append(
            {chemin, decalage, serveur->horloge ? serveur->horloge->maintenant() : Horloge::Instant{}, tout});
        if (serveur->bloquesAPartirDe && rang >= *serveur->bloquesAPartirDe) {
            while (!annule)
                co_await dormir(std::chrono::seconds(1), {}, *serveur->horloge);
            throw ErreurDEnvoi::annule();
        }
        const QByteArray octets = tout.mid(decalage);
        qint64 aEcrire = octets.size();
        bool coupe = false;
        if (!serveur->coupures.isEmpty()) {
            aEcrire = std::min(aEcrire, serveur->coupures.takeFirst());
            coupe = true;
        }
        const qint64 morceau = serveur->octetsParSeconde > 0 ? serveur->octetsParSeconde : std::max<qint64>(aEcrire, 1);
        for (qint64 ecrits = 0; ecrits < aEcrire;) {
            if (serveur->octetsParSeconde > 0)
                co_await dormir(std::chrono::seconds(1), {}, *serveur->horloge);
            if (annule)
                throw ErreurDEnvoi::annule();
            const qint64 n = std::min(morceau, aEcrire - ecrits);
            // The remote file is replaced from the offset once the first bytes arrive; looked up
            // again after every wait, as other workers add files meanwhile.
            if (ecrits == 0)
                serveur->fichiers[chemin] = serveur->fichiers.value(chemin).left(decalage);
            serveur->fichiers[chemin].append(octets.mid(ecrits, n));
            ecrits += n;
            progression(ecrits);
        }
        if (coupe)
            throw ErreurDEnvoi::reseau(QStringLiteral("coupure"));
        if (serveur->erreurDEnvoi)
            throw *serveur->erreurDEnvoi;
    }
    QCoro::Task<QStringList> lister(QString) override { co_return QStringList(serveur->fichiers.keys()); }
    QCoro::Task<> supprimer(QString chemin) override
    {
        if (serveur->refusDeSuppression)
            throw *serveur->refusDeSuppression;
        serveur->fichiers.remove(chemin);
        co_return;
    }
    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override
    {
        serveur->renommages.append({chemin, nouveauChemin});
        if (!serveur->renommagesRefuses.isEmpty()) {
            const ServeurScripte::RenommageRefuse refus = serveur->renommagesRefuses.takeFirst();
            if (refus.ancienRetire)
                serveur->fichiers.remove(nouveauChemin);
            if (refus.fait)
                serveur->fichiers.insert(nouveauChemin, serveur->fichiers.take(chemin));
            throw refus.erreur;
        }
        if (!serveur->fichiers.contains(chemin))
            throw ErreurDEnvoi::dossierIntrouvable(chemin);
        serveur->fichiers.insert(nouveauChemin, serveur->fichiers.take(chemin));
        co_return;
    }
    [[nodiscard]] bool envoiEntier() const override { return entier; }
    [[nodiscard]] qint64 repriseSure(qint64 arrivee) const override
    {
        const qint64 bloc = serveur->blocsDansLeDesordre;
        return bloc > 0 ? arrivee - arrivee % bloc : arrivee;
    }
    void annuler() override
    {
        ++serveur->annulations;
        annule = true;
    }

    // The factory of a registry, over one shared server.
    static RegistreDeDestinations::Fabrique fabrique(std::shared_ptr<ServeurScripte> serveur)
    {
        return [serveur](const ServeurDEnvoi& s, const SecretsDuServeur&) {
            return std::make_unique<DestinationScriptee>(serveur, s.protocole == ProtocoleDEnvoi::s3);
        };
    }

private:
    std::shared_ptr<ServeurScripte> serveur;
    bool entier = false;
    bool annule = false;
};
