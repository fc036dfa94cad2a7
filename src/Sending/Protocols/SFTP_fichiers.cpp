// SPDX-License-Identifier: GPL-3.0-or-later
// The SFTP destination: the file operations, each request under its time limit.
#include "Sending/Protocols/SFTP.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Sending/CheminsDistants.h"
#include "Sending/Protocols/AvecDelai.h"
#include "Sending/TexteDuServeur.h"
#include "platform/SSH/ConnexionSSH.h"
#include "platform/SSH/ErreurSSH.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The SFTP status of a missing file.
constexpr quint32 fichierAbsent = 2;
// The SFTP statuses of a request the server does not allow or does not know.
constexpr quint32 accesInterdit = 3;
constexpr quint32 requeteInconnue = 8;
// How many times a rename is asked for once the name it takes was freed.
constexpr int essaisDuRenommageSeul = 3;

// Whether a failed rename over a taken name is the server's refusal of the replace: a status that
// says neither that the file is missing, nor that the connection is lost, nor that space ran out.
bool refusDuRemplacement(const std::exception_ptr& echec)
{
    try {
        std::rethrow_exception(echec);
    } catch (const ErreurSSH& erreur) {
        if (erreur.genre != ErreurSSH::Genre::statutSFTP)
            return false;
        switch (erreur.code) {
        case int(fichierAbsent):
        case 6:  // SSH_FX_NO_CONNECTION
        case 7:  // SSH_FX_CONNECTION_LOST
        case 14: // SSH_FX_NO_SPACE_ON_FILESYSTEM
        case 15: // SSH_FX_QUOTA_EXCEEDED
            return false;
        default: return true;
        }
    } catch (...) {
    }
    return false;
}

// The server's words of a status reply, as they may stand in a sentence.
QString raisonDuServeur(const std::exception_ptr& echec)
{
    try {
        std::rethrow_exception(echec);
    } catch (const ErreurSSH& erreur) {
        return texteDuServeur(erreur.description);
    } catch (...) {
    }
    return {};
}

// The local file of an upload, read on the request threads at explicit offsets.
class FichierLocal {
public:
    explicit FichierLocal(const QString& chemin)
        : descripteur(::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (descripteur < 0)
            throw ErreurSysteme::depuisErrno(errno);
    }
    ~FichierLocal() { ::close(descripteur); }
    FichierLocal(const FichierLocal&) = delete;
    FichierLocal& operator=(const FichierLocal&) = delete;

    // Up to `taille` bytes from `position`; fewer only at the end of the file.
    QByteArray lire(qint64 position, qint64 taille) const
    {
        QByteArray octets(taille, Qt::Uninitialized);
        qint64 lus = 0;
        while (lus < taille) {
            const ssize_t n
                = ::pread(descripteur, octets.data() + lus, static_cast<size_t>(taille - lus), position + lus);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw ErreurSysteme::depuisErrno(errno);
            if (n == 0)
                break;
            lus += n;
        }
        octets.truncate(lus);
        return octets;
    }

private:
    int descripteur;
};

} // namespace

template <typename Travail>
auto SFTP::requete(Connexion connexion, std::chrono::milliseconds limite, Travail travail)
    -> QCoro::Task<std::invoke_result_t<Travail&, ConnexionSSH&>>
{
    std::function<void()> interrompre = [connexion] { connexion->interrompre(); };
    const auto suivi = operations.suivre(interrompre);
    auto surLaConnexion = [connexion, travail = std::move(travail)]() mutable { return travail(*connexion); };
    try {
        co_return co_await avecDelai(limite, std::move(interrompre), std::move(surLaConnexion));
    } catch (const ErreurDEnvoi&) {
        // Only the time limit fails with a send error here: the connection was cut in the middle
        // of an exchange and cannot serve again.
        abandonner(connexion);
        if (!suivi->annulee())
            throw;
    } catch (...) {
        if (!suivi->annulee())
            throw;
        // Stopped from outside: the connection was cut as well.
        abandonner(connexion);
    }
    throw ErreurDEnvoi::annule();
}

QCoro::Task<> SFTP::creerDossier(QString chemin)
{
    Connexion connexion = co_await sessionSFTP();
    for (const QString& niveau : cheminsSuccessifs(chemin)) {
        bool present = false;
        try {
            // A file of that name counts as present: the upload will say what is wrong.
            auto attributs = [niveau](ConnexionSSH& c) { (void)c.taille(niveau); };
            co_await requete(connexion, delais.requete, std::move(attributs));
            present = true;
        } catch (...) {
        }
        if (present)
            continue;
        std::exception_ptr echec;
        try {
            // A request that timed out dropped the connection: the creation goes over a new one.
            connexion = co_await sessionSFTP();
            auto creer = [niveau](ConnexionSSH& c) { c.creerDossier(niveau); };
            co_await requete(connexion, delais.requete, std::move(creer));
        } catch (...) {
            echec = std::current_exception();
        }
        if (!echec)
            continue;
        // Another connection to the same server (a second worker of the send queue) may have made
        // the level in the meantime: then it exists, which is all that is asked.
        bool faitAilleurs = false;
        try {
            auto attributs = [niveau](ConnexionSSH& c) { (void)c.taille(niveau); };
            co_await requete(connexion, delais.requete, std::move(attributs));
            faitAilleurs = true;
        } catch (...) {
        }
        if (!faitAilleurs)
            throw erreurDEnvoi(echec, niveau);
    }
}

QCoro::Task<std::optional<qint64>> SFTP::tailleDistante(QString chemin)
{
    Connexion connexion = co_await sessionSFTP();
    std::exception_ptr echec;
    try {
        auto attributs = [chemin](ConnexionSSH& c) { return c.taille(chemin); };
        const std::optional<quint64> taille = co_await requete(connexion, delais.requete, std::move(attributs));
        if (!taille)
            co_return std::nullopt;
        co_return static_cast<qint64>(std::min<quint64>(*taille, std::numeric_limits<qint64>::max()));
    } catch (...) {
        echec = std::current_exception();
    }
    if (codeDeStatut(echec) == fichierAbsent)
        co_return std::nullopt;
    throw erreurDEnvoi(echec, chemin);
}

QCoro::Task<> SFTP::envoyer(
    QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression)
{
    Connexion connexion = co_await sessionSFTP();
    ConnexionSSH::Fichier fichier = nullptr;
    std::exception_ptr echec;
    try {
        // From the start the remote file is emptied; a resumed upload keeps the bytes before the
        // offset and writes over the rest.
        auto ouvrir = [cheminDistant, vider = decalage < 1](
                          ConnexionSSH& c) { return c.ouvrirEnEcriture(cheminDistant, vider); };
        fichier = co_await requete(connexion, delais.requete, std::move(ouvrir));
    } catch (...) {
        echec = std::current_exception();
    }
    if (echec)
        throw erreurDEnvoi(echec, cheminDistant);

    bool ouvert = true;
    try {
        const auto local = std::make_shared<const FichierLocal>(fichierLocal);
        qint64 position = decalage;
        for (;;) {
            // One chunk read and written per request, so the limit applies per chunk and a large
            // file on a slow link does not time out while it progresses.
            auto ecrireUnBloc = [local, fichier, position](ConnexionSSH& c) {
                const QByteArray bloc = local->lire(position, tailleDeBloc);
                c.ecrire(fichier, bloc.constData(), bloc.size(), static_cast<quint64>(position), tailleDeMorceau);
                return static_cast<qint64>(bloc.size());
            };
            const qint64 ecrits = co_await requete(connexion, delais.bloc, std::move(ecrireUnBloc));
            if (ecrits == 0)
                break;
            position += ecrits;
            if (progression)
                progression(position - decalage);
        }
        // The handle is gone after a close, whether it succeeded or not.
        ouvert = false;
        auto fermer = [fichier](ConnexionSSH& c) { c.fermer(fichier); };
        co_await requete(connexion, delais.requete, std::move(fermer));
        co_return;
    } catch (...) {
        echec = std::current_exception();
    }
    if (ouvert) {
        try {
            auto fermer = [fichier](ConnexionSSH& c) { c.fermer(fichier); };
            co_await requete(connexion, delais.fermetureApresEchec, std::move(fermer));
        } catch (...) {
        }
    }
    throw erreurDEnvoi(echec, cheminDistant);
}

QCoro::Task<QStringList> SFTP::lister(QString chemin)
{
    Connexion connexion = co_await sessionSFTP();
    std::exception_ptr echec;
    try {
        auto lister = [envoye = chemin.isEmpty() ? u"."_s : chemin](ConnexionSSH& c) { return c.lister(envoye); };
        co_return co_await requete(connexion, delais.requete, std::move(lister));
    } catch (...) {
        echec = std::current_exception();
    }
    throw erreurDEnvoi(echec, chemin);
}

QCoro::Task<> SFTP::renommer(QString chemin, QString nouveauChemin)
{
    Connexion connexion = co_await sessionSFTP();
    std::exception_ptr echec;
    bool pris = false;
    bool remplacerEnDeuxTemps = false;
    try {
        // What has the new name: nothing, a file, or a folder, which is never replaced.
        auto regarder = [nouveauChemin](ConnexionSSH& c) -> std::optional<bool> {
            try {
                return c.estUnDossier(nouveauChemin);
            } catch (const ErreurSSH& erreur) {
                if (erreur.genre == ErreurSSH::Genre::statutSFTP && erreur.code == int(fichierAbsent))
                    return std::nullopt;
                throw;
            }
        };
        const std::optional<bool> dossier = co_await requete(connexion, delais.requete, std::move(regarder));
        if (dossier.value_or(false))
            throw ErreurDEnvoi::nomPrisParUnDossier(nouveauChemin);
        pris = dossier.has_value();
        // The server's own replace leaves no moment without a file of the new name. Only a server
        // that does not know the request lacks it: then a taken name needs the old file removed
        // first. Any other refusal of a taken name leaves that file as it is; a free name may still
        // take the plain rename (an administrator may refuse the one request only).
        auto renommer = [chemin, nouveauChemin, libre = !pris](ConnexionSSH& c) {
            if (c.remplaceEnUneFois()) {
                try {
                    c.renommerEnRemplacant(chemin, nouveauChemin);
                    return true;
                } catch (const ErreurSSH& erreur) {
                    const bool statut = erreur.genre == ErreurSSH::Genre::statutSFTP;
                    const bool inconnue = statut && erreur.code == int(requeteInconnue);
                    const bool refusee = statut && erreur.code == int(accesInterdit);
                    if (!inconnue && !(libre && refusee))
                        throw;
                }
            }
            if (!libre)
                return false;
            c.renommer(chemin, nouveauChemin);
            return true;
        };
        remplacerEnDeuxTemps = !co_await requete(connexion, delais.requete, std::move(renommer));
    } catch (...) {
        echec = std::current_exception();
    }
    if (echec && pris && refusDuRemplacement(echec))
        throw ErreurDEnvoi::remplacementRefuse(nouveauChemin, raisonDuServeur(echec));
    if (echec)
        throw erreurDEnvoi(echec, chemin);
    if (!remplacerEnDeuxTemps)
        co_return;

    try {
        auto supprimer = [nouveauChemin](ConnexionSSH& c) { c.supprimer(nouveauChemin); };
        co_await requete(connexion, delais.requete, std::move(supprimer));
    } catch (...) {
        echec = std::current_exception();
    }
    // The old file is still there: nothing changed.
    if (echec)
        throw erreurDEnvoi(echec, nouveauChemin);
    // From here the new name is free and only the rename is missing: it alone is tried again,
    // over a new connection when the last one broke.
    for (int essai = 0; essai < essaisDuRenommageSeul; ++essai) {
        echec = nullptr;
        try {
            connexion = co_await sessionSFTP();
            auto renommer = [chemin, nouveauChemin](ConnexionSSH& c) { c.renommer(chemin, nouveauChemin); };
            co_await requete(connexion, delais.requete, std::move(renommer));
            co_return;
        } catch (...) {
            echec = std::current_exception();
        }
        if (erreurDEnvoi(echec, chemin).cas() == ErreurDEnvoi::Cas::annule)
            break;
    }
    throw erreurDEnvoi(echec, chemin);
}

QCoro::Task<> SFTP::supprimer(QString chemin)
{
    Connexion connexion = co_await sessionSFTP();
    std::exception_ptr echec;
    try {
        auto supprimer = [chemin](ConnexionSSH& c) { c.supprimer(chemin); };
        co_await requete(connexion, delais.requete, std::move(supprimer));
        co_return;
    } catch (...) {
        echec = std::current_exception();
    }
    // Nothing was there: nothing to remove.
    if (codeDeStatut(echec) == fichierAbsent)
        co_return;
    throw erreurDEnvoi(echec, chemin);
}
