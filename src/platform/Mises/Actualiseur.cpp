// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mises/Actualiseur.h"

#include "platform/Defaults/UserDefaults.h"
#include "platform/Mises/EmpreinteSHA256.h"
#include "platform/Mises/FluxDeMisesAJour.h"
#include "platform/Mises/SignatureEd25519.h"
#include "platform/Network/SessionURL.h"
#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>

#include <curl/curl.h>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace std::chrono_literals;

// Checks a feed for a newer build, downloads it on a worker, keeps it only once its length and
// signature agree, and puts it in place of the AppImage when the application quits. Checks and
// downloads share one busy flag and one work slot, so they exclude each other; each starts a task
// that awaits a worker and then reports by signals. A verified file waits in aInstaller until
// installerMaintenant() takes it. A finished check arms the timer of the next one when automatic
// checks are on.
const QString Actualiseur::cleVerificationsAutomatiques = QStringLiteral("misesAJour.verificationsAutomatiques");
const QString Actualiseur::cleTelechargementsAutomatiques = QStringLiteral("misesAJour.telechargementsAutomatiques");
const QString Actualiseur::cleDerniereVerification = QStringLiteral("misesAJour.derniereVerification");

namespace {

// The feed is a short document; a download is a whole program.
constexpr qint64 tailleMaximaleDuFlux = qint64{4} * 1024 * 1024;
constexpr qint64 tailleMaximaleDUnTelechargement = qint64{1024} * 1024 * 1024;

using Issue = ErreurDeMiseAJour::Genre;

// The program's own sentence for a transfer that failed before any reply; the library's text
// follows on a details line.
QString phraseDeLEchec(int codeCurl)
{
    switch (codeCurl) {
    case CURLE_OPERATION_TIMEDOUT: // also a transfer that stayed too slow for too long
        return QStringLiteral("Le serveur des mises à jour n'a pas répondu à temps.");
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return QStringLiteral("Le serveur des mises à jour est injoignable.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: // among others, a certificate made out to another name
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("La connexion sécurisée au serveur des mises à jour a échoué.");
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return QStringLiteral("La connexion au serveur des mises à jour a été perdue.");
    default: return QStringLiteral("L'échange avec le serveur des mises à jour a échoué.");
    }
}

ErreurDeMiseAJour erreurDeTransfert(const ResultatDeTransfert& resultat)
{
    // Callers come here only after reussi() said no, so a reply that leaves this switch has a
    // status outside 200 to 299, such as 404.
    switch (resultat.issue) {
    case ResultatDeTransfert::Issue::annule: return {Issue::annulee, QStringLiteral("Téléchargement annulé."), {}, {}};
    case ResultatDeTransfert::Issue::echec:
        return {Issue::connexion, phraseDeLEchec(resultat.codeCurl), {}, resultat.description};
    case ResultatDeTransfert::Issue::reponse: break;
    }
    return {Issue::connexion, QStringLiteral("Le serveur des mises à jour a répondu %@."),
        QString::number(resultat.statut), {}};
}

bool reussi(const ResultatDeTransfert& resultat)
{
    return resultat.issue == ResultatDeTransfert::Issue::reponse && resultat.statut >= 200 && resultat.statut < 300;
}

ErreurDeMiseAJour adresseNonSure(const QUrl& adresse)
{
    return {Issue::adresseNonSure, QStringLiteral("Adresse de mise à jour refusée, elle n'est pas en https : %@"),
        adresse.toDisplayString(), {}};
}

ErreurDeMiseAJour mauvaiseLongueur(qint64 longueur)
{
    return {Issue::longueur, QStringLiteral("Le fichier téléchargé n'a pas la taille annoncée (%@ octets)."),
        QString::number(longueur), {}};
}

ErreurDeMiseAJour pasPlusRecente()
{
    return {Issue::pasPlusRecente,
        QStringLiteral(
            "Cette version n'est pas plus récente que celle qui est installée : elle n'a pas été téléchargée."),
        {}, {}};
}

ErreurDeMiseAJour echecDEcriture(const QString& detail)
{
    return {Issue::ecriture, QStringLiteral("La mise à jour n'a pas pu être enregistrée : %@"), detail, {}};
}

// A file name made of safe characters only, from the address's last segment, else from the version.
QString nomDuFichier(const ElementDeMiseAJour& element)
{
    // No slash is in the set and the first character is a letter or digit, so the name stays
    // inside the working folder and is never hidden. "Pictavo-2.1.AppImage" passes; a segment with
    // a space falls back to the version.
    static const QRegularExpression sur(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,120}$"));
    const QString dernier = QFileInfo(element.adresse.path()).fileName();
    if (sur.match(dernier).hasMatch())
        return dernier;
    // A version shown as "1.4 (beta)" gives "Pictavo-1.4__beta_.AppImage".
    QString version = element.versionAffichee;
    version.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QStringLiteral("Pictavo-") + version + QStringLiteral(".AppImage");
}

// On a worker: fetch into a temporary file of the working folder while hashing what arrives, then
// keep the file under its name only when its length is the announced one and the signature covers
// this build, this length and this hash. Whatever fails, the temporary file is removed.
std::variant<QString, ErreurDeMiseAJour> telechargerEtVerifier(RequeteURL requete, const ElementDeMiseAJour& element,
    qint64 buildActuel, const QByteArray& cle, const QString& dossier, std::stop_token jeton)
{
    const ErreurDeMiseAJour refusee{Issue::signature,
        QStringLiteral("Le fichier téléchargé ne porte pas la signature de Pictavo : il a été écarté."), {}, {}};
    if (element.build <= buildActuel)
        return pasPlusRecente();
    // mkpath() also succeeds on a folder that is already there, so the rights are set again at
    // each download: only the owner may list, enter or write in it.
    if (!QDir().mkpath(dossier)
        || !QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return echecDEcriture(dossier);
    const QString chemin = QDir(dossier).filePath(nomDuFichier(element));
    // Written under a temporary name beside `chemin`; dropped unless committed.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return echecDEcriture(fichier.errorString());
    EmpreinteSHA256 empreinte;
    qint64 recus = 0;
    bool ecrit = true;
    // File and hash get the same bytes in the same order, so the file need not be read back to be
    // hashed. ecrit lives outside the callback so that a short write can be told from a network
    // failure once the transfer has ended.
    requete.receptionDuCorps = [&](QByteArrayView morceau) {
        recus += morceau.size();
        ecrit = fichier.write(morceau.data(), morceau.size()) == morceau.size();
        return ecrit && empreinte.ajouter(morceau);
    };
    const ResultatDeTransfert resultat = SessionURL::partagee().executer(requete, jeton);
    // The order of these tests picks the most precise cause. The transfer is capped at the
    // announced length, so a size error means a wrong length, not a lost connection; a failed
    // write is looked at next, before the transfer's own result. A body that is too short but came
    // with a good status is caught by the byte count.
    if (resultat.issue == ResultatDeTransfert::Issue::echec && resultat.codeCurl == CURLE_FILESIZE_EXCEEDED)
        return mauvaiseLongueur(element.longueur);
    if (!ecrit)
        return echecDEcriture(fichier.errorString());
    if (!reussi(resultat))
        return erreurDeTransfert(resultat);
    if (recus != element.longueur)
        return mauvaiseLongueur(element.longueur);
    const QByteArray sha256 = empreinte.finir();
    // The signed message joins the build number, the bytes received and their hash, so a signature
    // made for another build does not fit this one. An empty hash counts as a refusal. This must
    // stay ahead of commit(), which gives the download its final name.
    if (sha256.isEmpty()
        || !SignatureEd25519::verifier(
            cle, SignatureEd25519::messageDeLaConstruction(element.build, recus, sha256), element.signature))
        return refusee;
    if (!fichier.commit())
        return echecDEcriture(fichier.errorString());
    // The file was written as plain data; an AppImage is started directly and needs its execute
    // bits.
    QFile::setPermissions(chemin,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
    return chemin;
}

} // namespace

// Held by shared pointer on both sides, the transfer's callback and the main thread's timer, so
// neither depends on the other still being there.
struct Actualiseur::Progression {
    std::atomic<qint64> recus{0};
    std::atomic<qint64> total{0};
};

// The state of one check or one download. Members are destroyed in reverse order, so vie is gone
// before tache: anything resumed by the end of the task already finds its weak reference expired.
// Keep vie last.
struct Actualiseur::Travail {
    std::shared_ptr<Progression> progression = std::make_shared<Progression>();
    std::optional<TachePrincipale<void>> tache;
    // Gone with the updater: a task that resumes after it touches nothing.
    std::shared_ptr<int> vie = std::make_shared<int>(0);
};

// The parameter hides the member and is moved from, hence this->configuration throughout. Members
// are initialised in the order of their declaration, so configuration must be declared before
// defaults and horloge, which read it.
Actualiseur::Actualiseur(Configuration configuration, QObject* parent)
    : QObject(parent), configuration(std::move(configuration)),
      defaults(this->configuration.defaults != nullptr ? *this->configuration.defaults : UserDefaults::standard()),
      horloge(this->configuration.horloge != nullptr ? *this->configuration.horloge : Horloge::systeme())
{
    // A folder of the user's own, never the shared temporary folder: the verified file must stay
    // the one that was verified until it is installed.
    if (this->configuration.dossierDeTravail.isEmpty())
        this->configuration.dossierDeTravail = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/Pictavo/mises-a-jour");
    // The AppImage runtime sets APPIMAGE to the path of the file that was started. Without it the
    // path stays empty and installationALaFermeture() is false.
    if (this->configuration.appImage.isEmpty())
        this->configuration.appImage = qEnvironmentVariable("APPIMAGE");
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { (void)installerMaintenant(); });
    if (verificationsAutomatiques())
        programmerLaProchaine();
}

Actualiseur::~Actualiseur() = default;

std::optional<QDateTime> Actualiseur::derniereVerification() const
{
    return defaults.date(cleDerniereVerification);
}

bool Actualiseur::verificationsAutomatiques() const
{
    return defaults.boolean(cleVerificationsAutomatiques).value_or(true);
}

void Actualiseur::setVerificationsAutomatiques(bool oui)
{
    defaults.set(cleVerificationsAutomatiques, oui);
    if (oui)
        programmerLaProchaine();
    else
        prochaine.desarmer();
}

bool Actualiseur::telechargementsAutomatiques() const
{
    // A saved yes has no effect while the AppImage cannot be replaced, but it stays saved and
    // counts again once it can. Without a saved choice the answer is no.
    return installationALaFermeture() && defaults.boolean(cleTelechargementsAutomatiques).value_or(false);
}

void Actualiseur::setTelechargementsAutomatiques(bool oui)
{
    defaults.set(cleTelechargementsAutomatiques, oui);
}

bool Actualiseur::installationALaFermeture() const
{
    const QString& chemin = configuration.appImage;
    if (chemin.isEmpty())
        return false;
    const QFileInfo fichier(chemin);
    // The folder must be writable too: the installation creates a file beside the AppImage and
    // renames it over the old one, and both change the folder's entries.
    return fichier.isFile() && fichier.isWritable() && QFileInfo(fichier.absolutePath()).isWritable();
}

void Actualiseur::setOccupe(bool oui)
{
    if (occupe == oui)
        return;
    occupe = oui;
    // The signal carries the permission to check, the reverse of the flag: becoming busy emits
    // false.
    Q_EMIT verificationPermiseChangee(!occupe);
}

void Actualiseur::programmerLaProchaine()
{
    // Counts a full interval from now; the saved date of the last check plays no part.
    prochaine = horloge.programmer(configuration.intervalle, [this] { verifier(false); });
}

void Actualiseur::annuler()
{
    // This only asks. The busy flag stays up until the task resumes, clears it and reports the
    // outcome.
    if (travail && travail->tache)
        travail->tache->annuler();
}

void Actualiseur::verifier(bool parLUtilisateur)
{
    if (occupe)
        return;
    if (configuration.flux.scheme() != u"https") {
        Q_EMIT verificationEchouee(adresseNonSure(configuration.flux), parLUtilisateur);
        return;
    }
    setOccupe(true);
    travail = std::make_unique<Travail>();
    RequeteURL requete;
    requete.adresse = configuration.flux;
    requete.tailleMaximaleDeLaReponse = tailleMaximaleDuFlux;
    requete.limites.totale = 60s;
    // Captured by value, because verifier() returns while the transfer is still running. Only the
    // transfer goes to the worker.
    travail->tache.emplace([this, requete, parLUtilisateur, vivant = std::weak_ptr<int>(travail->vie)](
                               std::stop_token jeton) -> QCoro::Task<void> {
        auto futur
            = surUnFil([requete](std::stop_token j) { return SessionURL::partagee().executer(requete, j); }, jeton);
        ResultatDeTransfert resultat;
        try {
            resultat = co_await futur;
        } catch (const TacheAnnulee&) {
            // A cancellation that arrives as an exception becomes the same result as one the
            // transfer reports itself, so both end in erreurDeTransfert().
            resultat.issue = ResultatDeTransfert::Issue::annule;
        }
        // The updater may have been destroyed during the wait, so no member may be used above this
        // test, not even to clear the busy flag.
        if (vivant.expired())
            co_return;
        if (reussi(resultat))
            finDeVerification(&resultat.corps, std::nullopt, parLUtilisateur);
        else
            finDeVerification(nullptr, erreurDeTransfert(resultat), parLUtilisateur);
    });
}

// flux is null when the transfer failed, and erreur then holds the cause. Otherwise the feed is
// read here, which can fail in its turn; a feed with nothing to offer is no error and leaves
// trouve empty.
void Actualiseur::finDeVerification(
    const QByteArray* flux, std::optional<ErreurDeMiseAJour> erreur, bool parLUtilisateur)
{
    std::optional<ElementDeMiseAJour> trouve;
    if (flux != nullptr) {
        auto choix = FluxDeMisesAJour::choisir(*flux, configuration.buildActuel);
        if (auto* e = std::get_if<ErreurDeMiseAJour>(&choix))
            erreur = *e;
        else
            trouve = std::get<std::optional<ElementDeMiseAJour>>(choix);
    }
    // Only a check that obtained and understood a feed moves the date. The next check is
    // programmed after a failure as well.
    if (!erreur) {
        const QDateTime maintenant = QDateTime::currentDateTime();
        defaults.set(cleDerniereVerification, maintenant);
        Q_EMIT derniereVerificationChangee(maintenant);
    }
    if (verificationsAutomatiques())
        programmerLaProchaine();
    // Cleared before the outcome is announced, so that a slot may call telecharger() at once. For
    // the same reason occupe is tested again before the automatic download: a slot may have
    // started one already.
    setOccupe(false);
    if (erreur) {
        Q_EMIT verificationEchouee(*erreur, parLUtilisateur);
    } else if (trouve) {
        Q_EMIT miseAJourTrouvee(*trouve, parLUtilisateur);
        if (!parLUtilisateur && telechargementsAutomatiques() && !occupe)
            telecharger(*trouve);
    } else {
        Q_EMIT aucuneMiseAJour(parLUtilisateur);
    }
}

void Actualiseur::telecharger(const ElementDeMiseAJour& element)
{
    if (occupe)
        return;
    if (element.adresse.scheme() != u"https") {
        Q_EMIT telechargementEchoue(adresseNonSure(element.adresse));
        return;
    }
    if (element.build <= configuration.buildActuel) {
        Q_EMIT telechargementEchoue(pasPlusRecente());
        return;
    }
    // The announced length becomes both the cap of the transfer and the exact count expected of
    // it, so it must be positive. Exactly 1 GiB passes, one byte more does not.
    if (element.longueur <= 0 || element.longueur > tailleMaximaleDUnTelechargement) {
        Q_EMIT telechargementEchoue(mauvaiseLongueur(element.longueur));
        return;
    }
    setOccupe(true);
    travail = std::make_unique<Travail>();
    RequeteURL requete;
    requete.adresse = element.adresse;
    requete.tailleMaximaleDeLaReponse = element.longueur;
    requete.limites.totale = 1h;
    // Captures the counters and not the updater, which may be destroyed while the worker is still
    // receiving.
    requete.progressionDeLaReception = [progression = travail->progression](qint64 recus, qint64 total) {
        progression->recus = recus;
        progression->total = total;
    };
    // The worker only fills the counters; the main thread reads them on its own clock.
    suivreLaProgression(travail->progression, element.longueur);
    // Build number, key and folder are copied now, so the worker never reads configuration, which
    // stays with the main thread.
    travail->tache.emplace([this, requete, element, build = configuration.buildActuel, cle = configuration.clePublique,
                               dossier = configuration.dossierDeTravail,
                               vivant = std::weak_ptr<int>(travail->vie)](std::stop_token jeton) -> QCoro::Task<void> {
        auto futur = surUnFil(
            [requete, element, build, cle, dossier](
                std::stop_token j) { return telechargerEtVerifier(requete, element, build, cle, dossier, j); },
            jeton);
        std::variant<QString, ErreurDeMiseAJour> issue;
        try {
            issue = co_await futur;
        } catch (const TacheAnnulee&) {
            issue = ErreurDeMiseAJour{Issue::annulee, QStringLiteral("Téléchargement annulé."), {}, {}};
        }
        if (vivant.expired())
            co_return;
        // Disarmed first, so that no late tick reports a smaller count after the final signal.
        // That signal gives the full length because the last tick may have missed the end of the
        // transfer.
        suiviDeLaProgression.desarmer();
        setOccupe(false);
        if (auto* chemin = std::get_if<QString>(&issue)) {
            Q_EMIT progressionDuTelechargement(element.longueur, element.longueur);
            // Set before the signal, so that a slot can call installerMaintenant() at once. When
            // the AppImage cannot be replaced, the path is given by the signal alone.
            if (installationALaFermeture())
                aInstaller = *chemin;
            Q_EMIT telechargementVerifie(element, *chemin);
        } else {
            Q_EMIT telechargementEchoue(std::get<ErreurDeMiseAJour>(issue));
        }
    });
}

void Actualiseur::suivreLaProgression(std::shared_ptr<Progression> progression, qint64 longueur)
{
    // Each tick arms the next, every 100 ms, until the download's task disarms it. The total
    // reported is the announced length, which the file has to match anyway.
    suiviDeLaProgression = horloge.programmer(100ms, [this, progression, longueur] {
        Q_EMIT progressionDuTelechargement(progression->recus.load(), longueur);
        suivreLaProgression(progression, longueur);
    });
}

// An empty result means either that nothing was waiting or that the installation succeeded; only a
// failure returns a value.
std::optional<ErreurDeMiseAJour> Actualiseur::installerMaintenant()
{
    if (!aInstaller || !installationALaFermeture())
        return std::nullopt;
    // Taken out before the attempt, so that the call made on quitting does nothing after an
    // earlier one. A failed attempt is not repeated either.
    const QString source = *std::exchange(aInstaller, std::nullopt);
    const QFileInfo cible(configuration.appImage);
    // For "Pictavo.AppImage" this is ".Pictavo.AppImage.nouvelle" in the same folder. rename()
    // cannot cross file systems, and the working folder may be on another one.
    const QString provisoire
        = QDir(cible.absolutePath()).filePath(QStringLiteral(".") + cible.fileName() + QStringLiteral(".nouvelle"));
    const auto echec = [&](const QString& detail) {
        QFile::remove(provisoire);
        return ErreurDeMiseAJour{
            Issue::ecriture, QStringLiteral("La mise à jour n'a pas pu être installée : %@"), detail, {}};
    };
    // QFile::copy() refuses a target that exists, so a leftover from an interrupted attempt would
    // block this one.
    QFile::remove(provisoire);
    QFile lecture(source);
    if (!QFile::copy(source, provisoire))
        return echec(lecture.errorString().isEmpty() ? source : lecture.errorString());
    // The renamed file brings its own permissions, so those of the installed program are carried
    // over, with the owner's right to execute added.
    QFile::setPermissions(provisoire, QFile(cible.absoluteFilePath()).permissions() | QFile::ExeOwner);
    // Same folder, one step: the running program keeps its open file, the next start runs the new one.
    if (std::rename(QFile::encodeName(provisoire).constData(), QFile::encodeName(cible.absoluteFilePath()).constData())
        != 0)
        return echec(QString::fromLocal8Bit(std::strerror(errno)));
    QFile::remove(source);
    return std::nullopt;
}

std::variant<QString, ErreurDeMiseAJour> Actualiseur::deposerDansLesTelechargements(
    const QString& fichier, const QString& nom) const
{
    QString dossier = configuration.telechargements.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
        : configuration.telechargements;
    if (dossier.isEmpty())
        dossier = QDir::homePath();
    // The result can be ignored: without the folder, the copy below fails and reports the path.
    QDir().mkpath(dossier);
    const QFileInfo modele(nom);
    QString chemin = QDir(dossier).filePath(nom);
    // If "Pictavo-2.1.AppImage" is taken, "Pictavo-2.1 (2).AppImage" is tried, and so on up to
    // 999. completeBaseName() keeps the dots of the version, and only the last suffix is set
    // apart. When every name is taken, the last one still exists and the test below reports it;
    // nothing is overwritten.
    for (int n = 2; QFileInfo::exists(chemin) && n < 1000; ++n)
        chemin = QDir(dossier).filePath(modele.completeBaseName() + QStringLiteral(" (%1)").arg(n)
            + (modele.suffix().isEmpty() ? QString() : QStringLiteral(".") + modele.suffix()));
    if (QFileInfo::exists(chemin) || !QFile::copy(fichier, chemin))
        return echecDEcriture(chemin);
    return chemin;
}
