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
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The SFTP status of a missing file.
constexpr quint32 fichierAbsent = 2;
// The SFTP status of a failure the server does not say more of (a full disk among others).
constexpr quint32 echecGenerique = 4;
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

// What a path is: nothing, a file (false) or a folder (true).
std::optional<bool> natureDe(ConnexionSSH& connexion, const QString& chemin)
{
    try {
        return connexion.estUnDossier(chemin);
    } catch (const ErreurSSH& erreur) {
        if (erreur.genre == ErreurSSH::Genre::statutSFTP && erreur.code == int(fichierAbsent))
            return std::nullopt;
        throw;
    }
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
    // A file that cannot be made on a full disk.
    const qint64 tailleLocale = QFileInfo(fichierLocal).size();
    if (echec) {
        auto tri = erreurDEcriture(echec, cheminDistant, tailleLocale - decalage);
        const ErreurDEnvoi erreur = co_await std::move(tri);
        throw erreur;
    }

    bool ouvert = true;
    // Whether every write was confirmed: only the close is left.
    bool toutEcrit = false;
    qint64 position = decalage;
    try {
        const auto local = std::make_shared<const FichierLocal>(fichierLocal);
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
        toutEcrit = true;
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
    // Every byte was confirmed and only the close went unanswered: the file is measured, over a
    // new connection, before it is sent again.
    const bool sansReponse
        = toutEcrit && !codeDeStatut(echec) && erreurDEnvoi(echec, cheminDistant).cas() != ErreurDEnvoi::Cas::annule;
    if (sansReponse) {
        auto mesure = tailleSansErreur(cheminDistant);
        const std::optional<qint64> arrivee = co_await std::move(mesure);
        if (arrivee == position)
            co_return;
    }
    auto tri = erreurDEcriture(echec, cheminDistant, tailleLocale - position);
    const ErreurDEnvoi erreur = co_await std::move(tri);
    // Nothing more goes to a full server: what reached it of this file is not left there.
    if (erreur.cas() == ErreurDEnvoi::Cas::espaceInsuffisant) {
        auto retrait = supprimerSansErreur(cheminDistant);
        co_await std::move(retrait);
    }
    throw erreur;
}

QCoro::Task<ErreurDEnvoi> SFTP::erreurDEcriture(std::exception_ptr echec, QString chemin, qint64 reste)
{
    // A server that refuses a write for a full disk says only that it failed: its free space tells.
    if (codeDeStatut(echec) == echecGenerique) {
        auto mesure = disquePlein(chemin, reste);
        if (co_await std::move(mesure))
            co_return ErreurDEnvoi::espaceInsuffisant();
    }
    co_return erreurDEnvoi(echec, chemin);
}

QCoro::Task<std::optional<qint64>> SFTP::tailleSansErreur(QString chemin)
{
    try {
        auto mesure = tailleDistante(chemin);
        co_return co_await std::move(mesure);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SFTP::disquePlein(QString chemin, qint64 reste)
{
    try {
        const Connexion connexion = co_await sessionSFTP();
        // The folder's file system: the file itself may not exist.
        const qsizetype finDuDossier = chemin.lastIndexOf(u'/');
        const QString dossier = finDuDossier < 0 ? u"."_s : finDuDossier == 0 ? u"/"_s : chemin.left(finDuDossier);
        auto mesurer = [dossier](ConnexionSSH& c) { return c.placeLibre(dossier); };
        const std::optional<quint64> libre = co_await requete(connexion, delais.requete, std::move(mesurer));
        const bool plein = libre.has_value() && *libre < static_cast<quint64>(std::max<qint64>(reste, 1));
        co_return plein;
    } catch (...) {
    }
    co_return false;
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
    const QString misDeCote = cheminMisDeCote(nouveauChemin);
    Connexion connexion = co_await sessionSFTP();
    std::exception_ptr echec;
    bool pris = false;
    // An older file that a replace cut off earlier left aside, the name perhaps free since.
    bool restant = false;
    bool remplacerEnDeuxTemps = false;
    try {
        // What has the new name: nothing, a file, or a folder, which is never replaced; and what
        // has the name set aside.
        auto regarder = [nouveauChemin, misDeCote](ConnexionSSH& c) {
            return std::pair{natureDe(c, nouveauChemin), natureDe(c, misDeCote)};
        };
        const auto [dossier, aCote] = co_await requete(connexion, delais.requete, std::move(regarder));
        if (dossier.value_or(false))
            throw ErreurDEnvoi::nomPrisParUnDossier(nouveauChemin);
        pris = dossier.has_value();
        restant = aCote.has_value() && !*aCote;
        if (pris && restant) {
            // The name holds a photo: what waits aside is older still, and goes first.
            auto supprimer = [misDeCote](ConnexionSSH& c) { c.supprimer(misDeCote); };
            co_await requete(connexion, delais.requete, std::move(supprimer));
            restant = false;
        }
        // The server's own replace leaves no moment without a file of the new name. Only a server
        // that does not know the request lacks it: then the older file is set aside first. Any
        // other refusal of a taken name leaves that file as it is; a free name may still take the
        // plain rename (an administrator may refuse the one request only).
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
    if (echec) {
        // The name is free and the older photo aside: it gets its name back.
        if (restant && !pris) {
            auto retour = remettre(misDeCote, nouveauChemin);
            co_await std::move(retour);
        }
        if (pris && refusDuRemplacement(echec))
            throw ErreurDEnvoi::remplacementRefuse(nouveauChemin, raisonDuServeur(echec));
        throw erreurDEnvoi(echec, chemin);
    }
    if (!remplacerEnDeuxTemps) {
        if (restant) {
            auto retrait = supprimerSansErreur(misDeCote);
            co_await std::move(retrait);
        }
        co_return;
    }

    // The older file is never removed before the new one has the name: it is set aside under a
    // hidden name beside it, the new one takes the name, and the older one is removed last.
    try {
        connexion = co_await sessionSFTP();
        auto mettreDeCote = [nouveauChemin, misDeCote](ConnexionSSH& c) { c.renommer(nouveauChemin, misDeCote); };
        co_await requete(connexion, delais.requete, std::move(mettreDeCote));
    } catch (...) {
        echec = std::current_exception();
    }
    // Refused: the older file is where it was.
    if (echec && refusDuRemplacement(echec))
        throw ErreurDEnvoi::remplacementRefuse(nouveauChemin, raisonDuServeur(echec));
    if (echec)
        throw erreurDEnvoi(echec, nouveauChemin);
    auto placement = renommerLeNomLibre(chemin, nouveauChemin);
    echec = (co_await std::move(placement)).erreur;
    if (!echec) {
        auto retrait = supprimerSansErreur(misDeCote);
        co_await std::move(retrait);
        co_return;
    }
    // The new one may not have the name: the older one gets it back, even after a stop. Where
    // even that fails, nothing is removed: the name stays free, the new file whole under its
    // provisional name and the older one under the hidden name beside it, where the next send of
    // that name finds it.
    auto retour = remettre(misDeCote, nouveauChemin);
    if (co_await std::move(retour) && refusDuRemplacement(echec))
        throw ErreurDEnvoi::remplacementRefuse(nouveauChemin, raisonDuServeur(echec));
    throw erreurDEnvoi(echec, chemin);
}

QCoro::Task<SFTP::Echec> SFTP::renommerLeNomLibre(QString chemin, QString nouveauChemin)
{
    // Only the rename is missing: it alone is tried again, over a new connection when the last
    // one broke.
    std::exception_ptr echec;
    for (int essai = 0; essai < essaisDuRenommageSeul; ++essai) {
        echec = nullptr;
        try {
            const Connexion connexion = co_await sessionSFTP();
            auto renommer = [chemin, nouveauChemin](ConnexionSSH& c) { c.renommer(chemin, nouveauChemin); };
            co_await requete(connexion, delais.requete, std::move(renommer));
            co_return Echec{};
        } catch (...) {
            echec = std::current_exception();
        }
        if (erreurDEnvoi(echec, chemin).cas() == ErreurDEnvoi::Cas::annule)
            break;
    }
    co_return Echec{echec};
}

QCoro::Task<bool> SFTP::remettre(QString misDeCote, QString chemin)
{
    for (int essai = 0; essai < essaisDuRenommageSeul; ++essai) {
        try {
            const Connexion connexion = co_await sessionSFTP();
            // Some servers' plain rename replaces a taken name: a file that has the name by now
            // (the new one, whose rename went through unanswered) keeps it.
            auto rendre = [misDeCote, chemin](ConnexionSSH& c) {
                if (natureDe(c, chemin).has_value())
                    return false;
                c.renommer(misDeCote, chemin);
                return true;
            };
            co_return co_await requete(connexion, delais.requete, std::move(rendre));
        } catch (...) {
        }
    }
    co_return false;
}

QCoro::Task<> SFTP::supprimerSansErreur(QString chemin)
{
    try {
        auto retrait = supprimer(chemin);
        co_await std::move(retrait);
    } catch (...) {
    }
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
