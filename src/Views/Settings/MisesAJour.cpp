// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/MisesAJour.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Settings/DialogueDeMiseAJour.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1), or opens
// its folder when no file manager answers on the session bus.
void montrerDansLeGestionnaireDeFichiers(const QString& chemin)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    appel << QStringList{QUrl::fromLocalFile(chemin).toString()} << QString();
    // Blocks the calling thread for up to 3000 ms. A timeout comes back as an error message, so it
    // leads to the folder as well.
    const QDBusMessage reponse = QDBusConnection::sessionBus().call(appel, QDBus::Block, 3000);
    if (reponse.type() != QDBusMessage::ReplyMessage)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(chemin).absolutePath()));
}

// The program's sentence, then the transfer library's own text on a details line.
QString texteDeLErreur(const ErreurDeMiseAJour& erreur)
{
    // A format with a "%@" goes through formaterTraduit even when the detail is empty, so that its
    // placeholder is filled; only a plain sentence is translated as it stands.
    const QString phrase = erreur.detail.isEmpty() && !erreur.format.contains(QStringLiteral("%@"))
        ? traduire(erreur.format)
        : formaterTraduit(erreur.format, {erreur.detail});
    if (erreur.details.isEmpty())
        return phrase;
    return phrase + u'\n' + formaterTraduit(QStringLiteral("Détails : %@"), {erreur.details});
}

} // namespace

std::function<void(const QString&)> MisesAJour::montrerLeFichier = montrerDansLeGestionnaireDeFichiers;

MisesAJour& MisesAJour::shared()
{
    // Held by a pointer that is never deleted, so the destructor of this instance does not run
    // during static destruction, after the application object may be gone.
    static auto* instance = new MisesAJour(Actualiseur::configurationDeLaConstruction());
    return *instance;
}

MisesAJour::MisesAJour(Actualiseur::Configuration configuration, QObject* parent)
    : QObject(parent), actualiseur_(configuration)
{
    // The first values are written straight into the fields: nobody can observe the object yet,
    // and the signals below report only later changes.
    peutVerifier_ = actualiseur_.verificationPermise();
    derniereVerification_ = actualiseur_.derniereVerification();
    connect(&actualiseur_, &Actualiseur::verificationPermiseChangee, this, &MisesAJour::setPeutVerifier);
    // An invalid date becomes none, so the views have a single form of "no date" to test.
    connect(&actualiseur_, &Actualiseur::derniereVerificationChangee, this, [this](const QDateTime& date) {
        setDerniereVerification(date.isValid() ? std::optional(date) : std::nullopt);
    });
    connect(&actualiseur_, &Actualiseur::miseAJourTrouvee, this,
        [this](const ElementDeMiseAJour& element, bool parLUtilisateur) {
            // The element is kept whoever started the check, since installer() needs it later. The
            // dialog is told only about the user's own check, and only if it has not been closed
            // meanwhile.
            trouve = element;
            setVersionDisponible(element.versionAffichee);
            if (parLUtilisateur && dialogue_)
                dialogue_->montrerTrouvee(element.versionAffichee);
        });
    connect(&actualiseur_, &Actualiseur::aucuneMiseAJour, this, [this](bool parLUtilisateur) {
        // Without an element, installer() does nothing: a version that is no longer offered cannot
        // be downloaded from a dialog still open.
        trouve.reset();
        setVersionDisponible(std::nullopt);
        if (parLUtilisateur && dialogue_)
            dialogue_->montrerAucune();
    });
    connect(&actualiseur_, &Actualiseur::verificationEchouee, this,
        [this](const ErreurDeMiseAJour& erreur, bool parLUtilisateur) {
            // A background failure stays silent, and the element found earlier is kept, so it can
            // still be installed.
            if (parLUtilisateur && dialogue_)
                dialogue_->montrerEchec(
                    traduire(QStringLiteral("La recherche des mises à jour a échoué.")), texteDeLErreur(erreur));
        });
    connect(&actualiseur_, &Actualiseur::progressionDuTelechargement, this, [this](qint64 recus, qint64 total) {
        // A report that arrives while the dialog shows another state is dropped, so it cannot
        // replace a failure or a final message with a progress bar.
        if (dialogue_ && trouve && dialogue_->etat() == DialogueDeMiseAJour::Etat::telechargement)
            dialogue_->montrerProgression(trouve->versionAffichee, recus, total);
    });
    connect(&actualiseur_, &Actualiseur::telechargementVerifie, this, &MisesAJour::telechargementVerifie);
    connect(&actualiseur_, &Actualiseur::telechargementEchoue, this, [this](const ErreurDeMiseAJour& erreur) {
        if (dialogue_)
            dialogue_->montrerEchec(traduire(QStringLiteral("Le téléchargement a échoué.")), texteDeLErreur(erreur));
    });
    Horloge& horloge = configuration.horloge != nullptr ? *configuration.horloge : Horloge::systeme();
    // The switch is read when the alarm goes off, not when it is set, so turning automatic checks
    // off within the first three seconds prevents this check. The false marks it as not the
    // user's, which keeps the dialog out of it.
    premiereVerification = horloge.programmer(delaiDeLaPremiereVerification, [this] {
        if (actualiseur_.verificationsAutomatiques())
            actualiseur_.verifier(false);
    });
}

MisesAJour::~MisesAJour()
{
    // The dialog is made without a parent, so it has to be deleted here. If it was closed before,
    // the QPointer is null and the delete does nothing.
    delete dialogue_.data();
}

bool MisesAJour::peutVerifier() const
{
    // Records the reader before the value is returned; a getter without this call would leave a
    // view showing an old value after a change.
    observation.acces(int(Propriete::peutVerifier));
    return peutVerifier_;
}

std::optional<QDateTime> MisesAJour::derniereVerification() const
{
    observation.acces(int(Propriete::derniereVerification));
    return derniereVerification_;
}

std::optional<QString> MisesAJour::versionDisponible() const
{
    observation.acces(int(Propriete::versionDisponible));
    return versionDisponible_;
}

void MisesAJour::setPeutVerifier(bool oui)
{
    // The updater reports on the main thread only; the views read this value there.
    Q_ASSERT(QThread::currentThread() == thread());
    // An equal value announces nothing, which spares the views a redraw. The write happens inside
    // modifier so that it is tied to its announcement.
    if (peutVerifier_ != oui)
        observation.modifier(int(Propriete::peutVerifier), [&] { peutVerifier_ = oui; });
}

void MisesAJour::setDerniereVerification(const std::optional<QDateTime>& date)
{
    if (derniereVerification_ != date)
        observation.modifier(int(Propriete::derniereVerification), [&] { derniereVerification_ = date; });
}

void MisesAJour::setVersionDisponible(const std::optional<QString>& version)
{
    if (versionDisponible_ != version)
        observation.modifier(int(Propriete::versionDisponible), [&] { versionDisponible_ = version; });
}

bool MisesAJour::verificationsAutomatiques() const
{
    // Both switches live in the updater and share this one property, so a change of either redraws
    // the readers of both.
    observation.acces(int(Propriete::reglages));
    return actualiseur_.verificationsAutomatiques();
}

void MisesAJour::setVerificationsAutomatiques(bool oui)
{
    observation.modifier(int(Propriete::reglages), [&] { actualiseur_.setVerificationsAutomatiques(oui); });
}

bool MisesAJour::telechargementsAutomatiques() const
{
    observation.acces(int(Propriete::reglages));
    return actualiseur_.telechargementsAutomatiques();
}

void MisesAJour::setTelechargementsAutomatiques(bool oui)
{
    observation.modifier(int(Propriete::reglages), [&] { actualiseur_.setTelechargementsAutomatiques(oui); });
}

bool MisesAJour::installationAutomatiquePossible() const
{
    // No access is recorded here, so a tracker that reads only this value is not run again.
    return actualiseur_.installationALaFermeture();
}

void MisesAJour::verifierPourLUtilisateur()
{
    // An open dialog is used again, which also keeps its signals connected only once. Closing
    // deletes it and empties the QPointer, so the next call makes a new one.
    if (!dialogue_) {
        dialogue_ = new DialogueDeMiseAJour;
        dialogue_->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialogue_, &DialogueDeMiseAJour::installerDemande, this, &MisesAJour::installer);
        connect(dialogue_, &DialogueDeMiseAJour::annulationDemandee, &actualiseur_, &Actualiseur::annuler);
    }
    dialogue_->show();
    dialogue_->raise();
    dialogue_->activateWindow();
    // While a check or a download runs, the dialog only comes forward: going on would replace the
    // progress it shows with the search.
    if (!actualiseur_.verificationPermise())
        return;
    // Shown before the check starts, so that even an immediate answer comes after it and is not
    // overwritten.
    dialogue_->montrerRecherche();
    actualiseur_.verifier(true);
}

void MisesAJour::installer()
{
    // The dialog may ask for this after a later check has cleared the element or while the updater
    // is busy; both cases are ignored.
    if (!trouve || !actualiseur_.verificationPermise())
        return;
    // Starts the display at 0 of the length carried by the element, before the first progress
    // report arrives.
    if (dialogue_)
        dialogue_->montrerProgression(trouve->versionAffichee, 0, trouve->longueur);
    actualiseur_.telecharger(*trouve);
}

void MisesAJour::telechargementVerifie(const ElementDeMiseAJour& /*element*/, const QString& fichier)
{
    // The updater installs this file at quit, so nothing is copied to the downloads folder and a
    // closed dialog changes nothing.
    if (actualiseur_.installationALaFermeture()) {
        if (dialogue_)
            dialogue_->montrerTerminee(traduire(QStringLiteral("Elle s'installera quand vous quitterez Pictavo.")));
        return;
    }
    // Elsewhere the program cannot replace itself: the user installs the verified file.
    if (!dialogue_)
        return;
    // Gives either the path of the deposited file or an error. From here on that path is used, not
    // `fichier`, because it is where the user will find the file.
    const auto depot = actualiseur_.deposerDansLesTelechargements(fichier, QFileInfo(fichier).fileName());
    if (const auto* erreur = std::get_if<ErreurDeMiseAJour>(&depot)) {
        dialogue_->montrerEchec(traduire(QStringLiteral("Le téléchargement a échoué.")), texteDeLErreur(*erreur));
        return;
    }
    const QString& chemin = std::get<QString>(depot);
    dialogue_->montrerTerminee(formaterTraduit(
        QStringLiteral("Elle est enregistrée dans le dossier des téléchargements, où vous pouvez l'installer : %@"),
        {chemin}));
    // Comes last because the default function can block for up to three seconds: the dialog
    // already has its final text by then.
    montrerLeFichier(chemin);
}

DialogueDeMiseAJour* MisesAJour::dialogue() const
{
    return dialogue_;
}
