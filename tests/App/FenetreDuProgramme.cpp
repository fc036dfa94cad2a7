// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreDuProgramme.h"

#include "App/FabriqueDeLaFenetre.h"
#include "App/PictavoApp.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/IssueDeConnexion.h"
#include "Service/PVAccount.h"
#include "Views/Bienvenue/FenetreDeBienvenue.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/TutorielOverlay.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Network/SessionURL.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"
#include "support/FinDeTache.h"
#include "support/ImagesDeTest.h"
#include "support/MisesEnPageEnAttente.h"
#include "support/StandInDuService.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// SetUp saves each of these and points it at a folder of the same name under `racine`; TearDown
// puts it back. It has to happen before PictavoApp::demarrer, so that the program starts on the
// test's folders.
constexpr const char* variablesDesDossiers[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

// What holds the screen when an input went astray: the active window, the focused widget and
// every window shown.
QString fenetresAlEcran()
{
    // Null gets a name too: the program may have no active window or no focus widget at the moment
    // a wait fails, and that is often the very thing the message has to tell.
    const auto nom = [](const QWidget* w) {
        return w == nullptr ? u"none"_s
                            : QString::fromLatin1(w->metaObject()->className()) + u" «"_s + w->windowTitle() + u"»"_s;
    };
    QStringList montrees;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            montrees << nom(w);
    return u"active window: "_s + nom(QApplication::activeWindow()) + u", focus: "_s + nom(QApplication::focusWidget())
        + u", shown: "_s + montrees.join(u", "_s);
}

} // namespace

QString FenetreDuProgramme::sansRaccourci(const QString& texte)
{
    // The shortcut goes first because the pattern below is anchored at the end of the text: in
    // "文件(&F)\tCtrl+F" the brackets end the text only once the tab and what follows are cut.
    QString montre = texte.section(u'\t', 0, 0);
    // An access key that is no letter of the text follows it, in brackets: "文件(&F)".
    static const QRegularExpression cleAPart(u"\\(&[^&]\\)$"_s);
    // This has to come before the "&" are resolved, which would leave a plain "(F)" that the
    // pattern no longer knows. Brackets around "&&" are kept, since they show a real "&".
    montre.remove(cleAPart);
    // "&&" shows "&"; "&" alone marks the letter after it.
    QString lu;
    for (qsizetype i = 0; i < montre.size(); ++i) {
        // Skipping one character makes the next one be taken as it is, whatever it is: "&Retirer"
        // gives "Retirer", and "R&&D" gives "R&D", the second "&" being copied without being read
        // as a mark. A lone "&" at the very end has nothing after it and stays.
        if (montre.at(i) == u'&' && i + 1 < montre.size())
            ++i;
        lu += montre.at(i);
    }
    return lu;
}

// Both are defined here and not in the header because `lecteur` is a unique_ptr to ModelContext,
// which the header only declares: destroying it needs the full type.
FenetreDuProgramme::FenetreDuProgramme() = default;
FenetreDuProgramme::~FenetreDuProgramme() = default;

void FenetreDuProgramme::SetUp()
{
    // An invalid QTemporaryDir answers filePath with an empty string, and an empty XDG variable
    // counts as unset: the program would then work in the user's own folders. A fatal failure here
    // keeps the test's body from running.
    ASSERT_TRUE(racine.isValid());
    ASSERT_TRUE(photos.isValid());
    for (const char* nom : variablesDesDossiers) {
        // A variable that was not set is kept as nullopt, apart from one set to an empty value, so
        // that TearDown can unset it and not leave it there empty.
        variablesAvant.append({QByteArray(nom),
            qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::optional<QByteArray>()});
        qputenv(nom, racine.filePath(QString::fromLatin1(nom)).toUtf8());
    }
    // A returning user: neither the welcome nor, 0.7 s after the start, the tutorial comes over the
    // window (the tutorial's card would take the clicks and keys of a test that runs past it).
    UserDefaults::standard().set(PresenterBienvenue::cleBienvenueVue, true);
    UserDefaults::standard().set(PresenterBienvenue::cleTutorielDejaVu, true);
    // TearDown compares by name with this list and removes the tags that are not in it.
    etiquettesAvant = ListeDesEtiquettes::shared().noms();
}

void FenetreDuProgramme::TearDown()
{
    if (adresseAvant) {
        // The account of the process goes back to signed out, the settings to their service.
        PVAccount& compte = PVAccount::shared();
        if (compte.isSignedIn()) {
            // The sign-out ends through the event loop. What signOut returned stays in scope
            // during the wait, and the address changes only afterwards, so that the sign-out does
            // not straddle two services.
            auto sortie = compte.signOut();
            attendre([&compte] { return !compte.isSignedIn(); });
        }
        AppSettings::shared().setServerAddress(*adresseAvant);
        SessionURL::faireConfianceEnTest({});
    }
    // This context was made by the program's container, so it goes before laisserAller destroys
    // the program.
    lecteur.reset();
    laisserAller();
    for (const QString& tag : ListeDesEtiquettes::shared().noms())
        if (!etiquettesAvant.contains(tag))
            ListeDesEtiquettes::shared().supprimer(tag, {});
    if (langueAvant)
        AppSettings::shared().setLangueInterface(*langueAvant);
    // Both languages are empty when the test never called lancer; the settings are then left as
    // they are.
    if (langueDesMetadonneesAvant)
        AppSettings::shared().setMetadataLanguage(*langueDesMetadonneesAvant);
    // as_const keeps the range-for from detaching the QList, which would copy it for nothing.
    for (const auto& [nom, valeur] : std::as_const(variablesAvant)) {
        if (valeur)
            qputenv(nom.constData(), *valeur);
        else
            qunsetenv(nom.constData());
    }
}

namespace {
std::unique_ptr<StandInDuService>& standIn()
{
    static std::unique_ptr<StandInDuService> service;
    return service;
}
} // namespace

void FenetreDuProgramme::TearDownTestSuite()
{
    standIn().reset();
}

void FenetreDuProgramme::connecteAuStandIn(qint64 credits)
{
    if (!standIn())
        standIn() = std::make_unique<StandInDuService>();
    StandInDuService& service = *standIn();
    ASSERT_TRUE(service.pret()) << service.erreur().toStdString();
    SessionURL::faireConfianceEnTest(StandInDuService::certificatDeLAutorite());
    adresseAvant = AppSettings::shared().serverAddress();
    AppSettings::shared().setServerAddress(service.adresse());
    const QString email = u"fenetre-%1@example.org"_s.arg(QUuid::createUuid().toString(QUuid::Id128));
    const auto reponse = service.envoyer(
        "POST", u"test/accounts"_s, {{u"email"_s, email}, {u"credits"_s, credits}, {u"session"_s, true}});
    // Checked before the token is read from the answer: a refused request would otherwise show up
    // only as a session that does not open.
    ASSERT_EQ(reponse.statut, 200);
    finDe(PVAccount::shared().ouvrirSession(
        IssueDeConnexion{reponse.objet.value(u"token"_s).toString(), email, credits, std::nullopt}));
    ASSERT_TRUE(PVAccount::shared().isSignedIn());
}

void FenetreDuProgramme::lancer(LangueInterface langue)
{
    langueAvant = AppSettings::shared().langueInterface();
    langueDesMetadonneesAvant = AppSettings::shared().metadataLanguage();
    // Set before the start, so that the window is built in this language from its first text; the
    // values to put back are read just above, before the change.
    AppSettings::shared().setLangueInterface(langue);
    // A value means that the start ended by itself, with that exit status; nullopt means that the
    // program is running and that its loop may now turn. The loop is the test's to turn, through
    // attendre and tourner.
    const std::optional<int> fin = PictavoApp::demarrer({}, fenetreDuProgramme);
    ASSERT_FALSE(fin.has_value()) << "the start ended with status " << fin.value_or(0);
    app_ = PictavoApp::enCours();
    ASSERT_NE(app_, nullptr);
    ASSERT_NE(app_->fenetre(), nullptr);
}

// Doing nothing without a program lets a test end the program itself, and TearDown call this
// again. From lancer on, the fixture has charge of the program and its window, and deletes them
// here.
void FenetreDuProgramme::laisserAller(Tour tour)
{
    if (app_ == nullptr)
        return;
    delete app_->fenetre();
    // What the window's destruction queued runs here, while the program object still exists. With
    // Tour::aucun the program goes at once and those calls are still waiting when it does.
    if (tour == Tour::entreLesDeux)
        tourner();
    delete app_;
    // Cleared so that TearDown's call finds nothing to delete, and so that a test may launch the
    // program again.
    app_ = nullptr;
}

// To be called right after lancer, before the loop has turned: the spy counts only the signals
// that come after it is made. Called once the migrations are over, it would wait for the whole
// bound and fail.
void FenetreDuProgramme::attendreLaListe()
{
    // The photo list is read apart and comes through the loop; the window takes input then.
    QSignalSpy migrations(app_, &PictavoApp::migrationsFinies);
    // The migrations may well end during this first wait. The spy already listens by then, which
    // is why the second wait looks at its count and not for a new signal.
    ASSERT_TRUE(attendre([&] { return app_->bibliotheque().estLue(); })) << "the photo list did not come";
    // The migrations run once the list has come: after them, nothing of the start writes into the
    // library any more.
    ASSERT_TRUE(attendre([&] { return migrations.count() > 0; }));
}

void FenetreDuProgramme::demarrerPourLaPremiereFois()
{
    // Takes back the two marks SetUp made, so that the start sees a user without them; the SetUp
    // of the next test sets them again.
    UserDefaults::standard().remove(PresenterBienvenue::cleBienvenueVue);
    UserDefaults::standard().remove(PresenterBienvenue::cleTutorielDejaVu);
    lancer();
    // An ASSERT leaves only the function it stands in. Without this check the steps below would go
    // on after a failed start, with `app_` possibly null.
    if (HasFatalFailure())
        return;
    attendreLaListe();
    if (HasFatalFailure())
        return;
    // Being visible is not enough: the welcome must also be the active window, since the keys and
    // clicks of the test are meant for it.
    ASSERT_TRUE(attendre([this] {
        const FenetreDeBienvenue* bienvenue = fenetre().bienvenue().fenetre();
        return bienvenue != nullptr && bienvenue->isVisible() && QApplication::activeWindow() == bienvenue;
    })) << "the welcome did not come; "
        << fenetresAlEcran().toStdString();
    tourner();
}

// Gives null when the start failed, and after a failed wait the last card seen, if any: a caller
// checks the result before using it.
CarteDEtape* FenetreDuProgramme::commencerLeTutoriel()
{
    demarrerPourLaPremiereFois();
    if (HasFatalFailure())
        return nullptr;
    cliquer(fenetre().bienvenue().fenetre()->commencer());
    revenirALaFenetre();
    CarteDEtape* carte = nullptr;
    // The card is asked for again at each turn because it may not exist yet when the welcome
    // closes. EXPECT is used since ASSERT returns nothing and so fits only void functions.
    EXPECT_TRUE(attendre([&] {
        carte = fenetre().tutoriel().carte();
        return carte != nullptr && carte->isVisible();
    })) << "the tutorial did not start";
    return carte;
}

void FenetreDuProgramme::demarrer(LangueInterface langue)
{
    lancer(langue);
    if (HasFatalFailure())
        return;
    attendreLaListe();
    if (HasFatalFailure())
        return;
    // Activation is a request that the window system answers later, hence the wait on the next
    // line; keys sent before it could find no focus widget.
    app_->fenetre()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_->fenetre()));
    // The activation hands the focus to a widget of the window: that is over before the test
    // clicks anywhere.
    ASSERT_TRUE(attendre([] { return QApplication::focusWidget() != nullptr; }));
    tourner();
}

// Holds only between a lancer that succeeded and laisserAller: the result of the cast is used
// without a check, and contenu() relies on it as well.
FenetreDeLApplication& FenetreDuProgramme::fenetre() const
{
    return *qobject_cast<FenetreDeLApplication*>(app_->fenetre());
}

FenetrePrincipale& FenetreDuProgramme::contenu() const
{
    return fenetre().contenu();
}

ModelContext& FenetreDuProgramme::contexte() const
{
    return app_->container()->mainContext();
}

QString FenetreDuProgramme::chemin(const QString& nom) const
{
    return photos.filePath(nom);
}

std::shared_ptr<Photo> FenetreDuProgramme::ajouterPhoto(const QString& nom, const QString& titre)
{
    // The image is made once per test and its bytes written for each photo: the files differ by
    // name only, and jpeg.size() is the true size of each.
    if (jpeg.isEmpty())
        jpeg = ImagesDeTest::image(u"jpg"_s);
    QFile fichier(chemin(nom));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(jpeg);
    fichier.close();
    // The type is what follows the last dot, in lower case: "IMG_1.JPG" gives "jpg". A name
    // without a dot gives the whole name.
    auto photo = std::make_shared<Photo>(nom, chemin(nom), nom.section(u'.', -1).toLower());
    photo->setFileSize(jpeg.size());
    photo->setTitre(titre);
    photo->setImportedAt(QDateTime::currentDateTimeUtc());
    contexte().insert(photo);
    // Saving is what lets enBase find the photo through another context; the turn of the loop
    // after it lets the window take the change in.
    contexte().save();
    tourner();
    return photo;
}

std::shared_ptr<Photo> FenetreDuProgramme::enBase(const QUuid& photo)
{
    // A new context for each call, so that the answer comes from what was saved and not from the
    // records the window holds. The context is kept in `lecteur` and lives until the next call or
    // the end of the test; read what you need from one photo before asking for another.
    lecteur = app_->container()->nouveauContexte();
    const auto trouvees = lecteur->fetch<Photo>(QSet<QUuid>{photo});
    return trouvees.isEmpty() ? nullptr : trouvees.front();
}

// This is the window's own object, not a copy: it also shows changes not yet saved, which makes it
// the counterpart of enBase.
std::shared_ptr<Photo> FenetreDuProgramme::dansLaFenetre(const QUuid& photo) const
{
    for (const auto& p : app_->bibliotheque().photos())
        if (p->identifier() == photo)
            return p;
    return nullptr;
}

QStringList FenetreDuProgramme::dansLaCorbeille() const
{
    QStringList chemins;
    // GenericDataLocation follows XDG_DATA_HOME, which SetUp pointed at the test's folder. As long
    // as nothing went to the Trash the folder may not exist; the iterator then finds nothing and
    // the list is empty.
    const QString info = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/info"_s;
    QDirIterator it(info, {u"*.trashinfo"_s}, QDir::Files);
    while (it.hasNext()) {
        QFile fiche(it.next());
        if (!fiche.open(QIODevice::ReadOnly))
            continue;
        // The paths are percent-encoded in these records: "Path=/a/IMG%201.jpg" loses its first 5
        // characters and reads "/a/IMG 1.jpg".
        for (const QByteArray& ligne : fiche.readAll().split('\n'))
            if (ligne.startsWith("Path="))
                chemins << QUrl::fromPercentEncoding(ligne.mid(5));
    }
    // QDirIterator promises no order; sorted, the list can be compared with an expected one.
    chemins.sort();
    return chemins;
}

void FenetreDuProgramme::selectionner(const QList<QUuid>& choisies)
{
    // The first click holds no key, so it starts a new selection; the next ones hold Ctrl to add
    // to it. With an empty list nothing is clicked, and the wait below passes only if nothing is
    // selected already.
    for (qsizetype i = 0; i < choisies.size(); ++i) {
        cliquerSurLaPhoto(choisies.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        if (HasFatalFailure())
            return;
    }
    const QSet<QUuid> voulue(choisies.cbegin(), choisies.cend());
    ASSERT_TRUE(attendre([&] { return contenu().etat().selection() == voulue; }))
        << "the clicks did not select the photos";
}

std::optional<QRectF> FenetreDuProgramme::caseDeLaPhoto(const QUuid& photo)
{
    PhotoGridView& grille = contenu().panneauDeLaGrille().grille();
    std::optional<QRectF> cadre;
    // The frames may follow a change of the library by a few turns, hence the wait. Its result is
    // not needed: an empty optional already says that no cell came.
    attendre([&] {
        for (const auto& c : grille.suivi().cadres())
            if (c.photo == photo)
                cadre = c.rectangle.translated(0, -grille.zone().haut());
        return cadre.has_value();
    });
    return cadre;
}

void FenetreDuProgramme::cliquerSurLaPhoto(
    const QUuid& photo, Qt::KeyboardModifiers modificateurs, Qt::MouseButton bouton)
{
    const std::optional<QRectF> cadre = caseDeLaPhoto(photo);
    ASSERT_TRUE(cadre.has_value()) << "the grid shows no cell for the photo";
    const QPoint point = cadre->adjusted(5, 5, -5, -5).center().toPoint();
    // A scroll area receives the mouse on its viewport, and caseDeLaPhoto answers in the
    // viewport's coordinates.
    QWidget* vue = contenu().panneauDeLaGrille().grille().viewport();
    // A right click takes the way of the window system, without the modifiers, because a menu has
    // to come from it.
    if (bouton == Qt::RightButton)
        clicDroit(vue, point);
    else
        QTest::mouseClick(vue, bouton, modificateurs, point);
    tourner();
}

void FenetreDuProgramme::clicDroit(QWidget* vue, const QPoint& point)
{
    ASSERT_NE(vue, nullptr);
    // The click goes to the QWindow and not to the widget: the context menu request is made by Qt
    // on that way, and a click sent straight to the widget would bring none. The point is
    // therefore mapped to the window: (10, 20) in a view placed at (200, 100) becomes (210, 120).
    QTest::mouseClick(vue->window()->windowHandle(), Qt::RightButton, {}, vue->mapTo(vue->window(), point));
}

QMenu* FenetreDuProgramme::menuSurgi()
{
    QMenu* menu = nullptr;
    EXPECT_TRUE(attendre([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
    })) << "no menu popped up";
    return menu;
}

// A null menu gives null without a new failure, so a chain of clicks whose first step failed
// reports that step alone.
QMenu* FenetreDuProgramme::cliquerDansLeMenu(QMenu* menu, const QString& texte)
{
    if (menu == nullptr)
        return nullptr;
    QAction* action = item(menu, texte);
    EXPECT_NE(action, nullptr) << "no item " << texte.toStdString();
    if (action == nullptr || !action->isEnabled()) {
        ADD_FAILURE() << "greyed: " << texte.toStdString();
        return nullptr;
    }
    // actionGeometry is in the menu's own coordinates, so the click is sent to the menu itself.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    tourner();
    QMenu* sousMenu = action->menu();
    if (sousMenu != nullptr) {
        EXPECT_TRUE(attendre([sousMenu] { return sousMenu->isVisible(); })) << "the submenu did not open";
    }
    return sousMenu;
}

void FenetreDuProgramme::dansLeMenuDeLaPhoto(const QUuid& photo, const std::function<void(QMenu*)>& faire)
{
    // Outlives this call should the menu come after a failure made it return.
    const auto fait = std::make_shared<bool>(false);
    // Queued before the click, since the click may not return until the menu closes: from then on
    // only the menu's own loop can run this. `faire` is copied into the call for the same reason
    // as `fait`.
    depuisSaBoucle([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
        [faire, fait] {
            faire(menuSurgi());
            // What the path left open goes, as a click outside would close it.
            while (QWidget* ouvert = QApplication::activePopupWidget())
                ouvert->close();
            *fait = true;
        });
    cliquerSurLaPhoto(photo, Qt::NoModifier, Qt::RightButton);
    // When the menu ran its loop inside the click, the flag is already set here; otherwise this
    // wait turns the loop until the queued call has run.
    ASSERT_TRUE(attendre([fait] { return *fait; })) << "no menu came";
    revenirALaFenetre();
}

void FenetreDuProgramme::choisirDansLeMenuDeLaPhoto(const QUuid& photo, const QStringList& chemin)
{
    // Each click returns the submenu it opened, which becomes the menu of the next text: with two
    // texts, the first opens the submenu and the second is clicked in it.
    dansLeMenuDeLaPhoto(photo, [chemin](QMenu* menu) {
        for (const QString& texte : chemin)
            menu = cliquerDansLeMenu(menu, texte);
    });
}

namespace {

// Looks once, then queues itself again, so that it never blocks: whichever loop is running, a
// nested one included, carries it on. `limite` is handed on unchanged, so the bound covers all the
// tries together. Past it `faire` is not called, and the caller learns it from its own flag.
void depuisSaBoucleAvant(std::function<bool()> pret, std::function<void()> faire,
    QDeadlineTimer limite) // NOLINT(performance-unnecessary-value-param)
{
    FilPrincipal::plusTard([pret, faire, limite] {
        if (pret())
            faire();
        else if (limite.hasExpired())
            ADD_FAILURE() << "the window did not open";
        else
            depuisSaBoucleAvant(pret, faire, limite);
    });
}

} // namespace

// Returns at once; `faire` runs later, from the loop. Call it before the step that opens the menu
// or panel, and wait afterwards for a sign that `faire` has ended.
void FenetreDuProgramme::depuisSaBoucle(std::function<bool()> pret, std::function<void()> faire)
{
    depuisSaBoucleAvant(std::move(pret), std::move(faire), QDeadlineTimer(60'000));
}

void FenetreDuProgramme::touche(QKeySequence::StandardKey touche)
{
    const QList<QKeySequence> sequences = QKeySequence::keyBindings(touche);
    ASSERT_FALSE(sequences.isEmpty());
    const QKeyCombination combinaison = sequences.front()[0];
    // The parameter hides the method of the same name, hence `this->`. Only the first key
    // combination of the binding is pressed.
    this->touche(combinaison.key(), combinaison.keyboardModifiers());
}

void FenetreDuProgramme::touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs)
{
    // An open pop-up (a menu, a completer's list) takes the keys, as the window system gives them
    // to it.
    QWidget* cible = QApplication::activePopupWidget();
    if (cible == nullptr)
        cible = QApplication::focusWidget();
    if (cible == nullptr)
        cible = QApplication::activeWindow();
    ASSERT_NE(cible, nullptr) << "no window has the focus";
    QTest::keyClick(cible, touche, modificateurs);
    tourner();
}

// Unlike touche, the text goes to the focus widget even when a pop-up is open: the typing goes on
// in the field while a completer shows its list.
void FenetreDuProgramme::taper(const QString& texte)
{
    QWidget* cible = QApplication::focusWidget();
    ASSERT_NE(cible, nullptr) << "no widget has the focus";
    QTest::keyClicks(cible, texte);
    tourner();
}

void FenetreDuProgramme::cliquer(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    // A text field is clicked to type in it: the user clicks it once it is on screen, and types
    // once it has the focus, which a busy machine may give a turn later.
    const bool champ = qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr
        || qobject_cast<QTextEdit*>(widget) != nullptr;
    // The loop turns several times below and the widget may be destroyed meanwhile. The waits take
    // a destroyed widget as an end, so that they stop at once, and the check before the click then
    // fails the test in place of a click on freed memory.
    const QPointer<QWidget> vise = widget;
    if (champ) {
        ASSERT_TRUE(attendre([vise] { return !vise || vise->isVisible(); })) << "the field is not on screen";
    }
    // A widget in a group that is opening takes its height only as the layouts the animation asks
    // for are made, a turn of the loop per level later: the user clicks what is drawn, never a row
    // of no height.
    ASSERT_TRUE(attendre([vise] {
        appliquerLesMisesEnPageEnAttente();
        return !vise || !vise->isVisible() || !vise->rect().isEmpty();
    })) << "the widget has no size to click";
    ASSERT_FALSE(vise.isNull());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    tourner();
    // The click may have closed the window, destroyed the field or disabled it; only a field still
    // there and enabled is expected to take the focus.
    if (champ && vise && vise->isEnabled()) {
        ASSERT_TRUE(attendre([vise] { return !vise || vise->hasFocus(); }))
            << "the click gave the field no focus; " << fenetresAlEcran().toStdString();
    }
}

// Looks among the direct items only, not in submenus, and the first match wins. Separators are
// passed over because Qt lets them carry a text as well.
QAction* FenetreDuProgramme::item(QMenu* menu, const QString& texte)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && sansRaccourci(action->text()) == texte)
            return action;
    return nullptr;
}

void FenetreDuProgramme::choisir(QMenu* menu, const QString& texte)
{
    ASSERT_NE(menu, nullptr);
    BarreDesMenus& barre = fenetre().menus();
    // The menu opens under the mouse, as the user opens it.
    QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.actionGeometry(menu->menuAction()).center());
    // The item's place is read only once the menu is shown, when its layout is made.
    ASSERT_TRUE(attendre([menu] { return menu->isVisible(); })) << "the menu did not open";
    QAction* action = item(menu, texte);
    ASSERT_NE(action, nullptr) << "no item " << texte.toStdString();
    ASSERT_TRUE(action->isEnabled()) << "greyed: " << texte.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    revenirALaFenetre();
}

void FenetreDuProgramme::revenirALaFenetre()
{
    attendre([] { return QApplication::activePopupWidget() == nullptr; });
    tourner();
    // What the window manager does when a menu or a dialog closes over the window: the keyboard goes
    // back to the window the user sees on top, the sheet or dialog that still blocks the window when
    // there is one (the window itself cannot be made active then), else the window. A window that
    // closes meanwhile (a quit that the dialog confirmed) takes nothing back.
    QPointer<QWidget> demandee;
    // A modal window comes before the program's window; when neither is visible there is nothing
    // to give the keyboard back to, and the wait ends well.
    const bool revenue = attendre([&] {
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active->isVisible() && qobject_cast<QMenu*>(active) == nullptr)
            return true;
        QWidget* dessus = QApplication::activeModalWidget();
        if (dessus == nullptr || !dessus->isVisible())
            dessus = app_->fenetre();
        if (dessus == nullptr || !dessus->isVisible())
            return true;
        // Each window is asked for once, not at every turn, which would pile up requests. If
        // another comes on top meanwhile, `demandee` differs and that one is asked for.
        if (demandee != dessus) {
            demandee = dessus;
            dessus->activateWindow();
        }
        return false;
    });
    EXPECT_TRUE(revenue) << "the window did not come back; " << fenetresAlEcran().toStdString();
    tourner();
}

QDialog* FenetreDuProgramme::dialogue()
{
    QDialog* trouve = nullptr;
    attendre([&] {
        // A sheet or confirmation that blocks the window is found as the modal widget; a dialog
        // that does not block is found only as the active window.
        trouve = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (trouve == nullptr)
            trouve = qobject_cast<QDialog*>(QApplication::activeWindow());
        return trouve != nullptr && trouve->isVisible();
    });
    EXPECT_NE(trouve, nullptr) << "no dialog came";
    return trouve;
}

QLineEdit* FenetreDuProgramme::ligneFocalisee()
{
    QLineEdit* ligne = nullptr;
    attendre([&] {
        ligne = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The focus alone does not suffice: the line edit must belong to the active window, which
        // leaves out a field of the window underneath while a dialog is opening.
        return ligne != nullptr && ligne->window() == QApplication::activeWindow();
    });
    EXPECT_NE(ligne, nullptr) << "no line edit took the focus";
    return ligne;
}

void FenetreDuProgramme::donnerLeDossierAuPanneau(const QString& dossier, const std::function<void()>& ouvrir)
{
    bool fait = false;
    const auto panneau = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
    // Queued before `ouvrir` for the same reason as the menu's steps: `ouvrir` may not return
    // before the panel closes. An ASSERT that fails in here leaves only this function, and `fait`,
    // still false, then fails the wait at the end.
    depuisSaBoucle([panneau] { return panneau() != nullptr && panneau()->isVisible(); },
        [this, dossier, panneau, &fait] {
            ASSERT_NE(ligneFocalisee(), nullptr);
            taper(dossier);
            // Escape closes the list of completions the typing opened; the folder stays chosen.
            if (QApplication::activePopupWidget() != nullptr)
                touche(Qt::Key_Escape);
            // The panel may be destroyed as it closes; the QPointer lets the wait see that as
            // closed.
            const QPointer<QFileDialog> ouvert = panneau();
            // The button is found by its role and not by its text, so the language of the
            // interface does not matter.
            cliquer(ouvert->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open));
            EXPECT_TRUE(attendre([&] { return !ouvert || !ouvert->isVisible(); })) << "the panel stays open";
            fait = true;
        });
    ouvrir();
    ASSERT_TRUE(attendre([&] { return fait; }));
}

void FenetreDuProgramme::accorderAuLotLaPremiereAutorisation(qsizetype nombre)
{
    MultiPhotoInspector* lot = nullptr;
    // The inspector follows the selection a little later; the count of photos makes sure that the
    // click applies to the new batch and not to the one shown before.
    ASSERT_TRUE(attendre([&] {
        lot = contenu().inspecteur().findChild<MultiPhotoInspector*>();
        return lot != nullptr && lot->isVisible() && lot->photos().size() == nombre;
    })) << "the batch inspector of "
        << nombre << " photos does not show";
    // The header is clicked only when the group is closed, because the choice must be on screen to
    // be clicked.
    if (!lot->champs()->ouvert(u".autorisations"_s))
        cliquer(lot->champs()->entete(u".autorisations"_s));
    cliquer(lot->champs()->choix(0, ChampsDuLot::Etat::oui));
}

void FenetreDuProgramme::cliquer(const QString& texte)
{
    QDialog* boite = dialogue();
    ASSERT_NE(boite, nullptr);
    const QPointer<QDialog> ouverte = boite;
    // A sheet may name its button only once what it reads has come (an offer, a count).
    QAbstractButton* trouve = nullptr;
    // The buttons are searched again at each turn, since their texts may change. A dialog that
    // closes by itself ends the wait with nothing found, and the failure below lists the texts
    // then visible.
    attendre([&] {
        if (!ouverte)
            return true;
        for (QAbstractButton* bouton : ouverte->findChildren<QAbstractButton*>())
            if (bouton->isVisible() && sansRaccourci(bouton->text()) == texte) {
                trouve = bouton;
                return true;
            }
        return false;
    });
    if (trouve == nullptr) {
        QStringList visibles;
        if (ouverte)
            for (QAbstractButton* bouton : ouverte->findChildren<QAbstractButton*>())
                if (bouton->isVisible())
                    visibles << sansRaccourci(bouton->text());
        FAIL() << "no button " << texte.toStdString() << " in the dialog, which shows "
               << visibles.join(u" | "_s).toStdString();
    }
    cliquer(trouve);
    // Meant for buttons that close the dialog: one that leaves it open costs the whole bound here
    // before the test goes on.
    attendre([&] { return !ouverte || !ouverte->isVisible(); });
    revenirALaFenetre();
}

// The condition is tried before the loop turns, so one that already holds costs nothing. Running
// out of time gives false and no failure: the caller has to check the result where it matters.
bool FenetreDuProgramme::attendre(const std::function<bool()>& fini)
{
    const QDeadlineTimer limite(60'000);
    while (!fini()) {
        if (limite.hasExpired())
            return false;
        tourner();
        // The short pause gives timers and other threads time to move on between two tries.
        QTest::qWait(5);
    }
    return true;
}

void FenetreDuProgramme::tourner()
{
    // The window evaluates what changed when the loop is about to sleep, as after a burst of the
    // user's events: the loop runs until then, and once more for what that moment queued.
    for (int i = 0; i < 2; ++i) {
        QEventLoop boucle;
        // The quit is queued and not made directly, so that calls already waiting at that moment
        // run before the loop ends. The connection serves once, and having `boucle` as its context
        // it cannot outlive it.
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &boucle,
            [&boucle] { FilPrincipal::plusTard([&boucle] { boucle.quit(); }); }, Qt::SingleShotConnection);
        boucle.exec();
    }
}
