// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EcritureSheet.h"

#include "Metadata/FamilleACopier.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/LangueEcrite.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Disposition/CadreArrondi.h"
#include "Views/Kit/Disposition/Filet.h"
#include "Views/Kit/Fenetres/OrdreDeLecture.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Export/BoiteDuRapport.h"
#include "Views/Sheets/Export/CarteDeDestination.h"
#include "Views/Sheets/Export/EnvoiEnCours.h"
#include "Views/Sheets/Export/RapportDEcriture.h"
#include "Views/Sheets/Export/ReglesDEcriture.h"
#include "Views/Sheets/Export/SectionServeurs.h"
#include "Views/Sheets/Export/ServeursSheet.h"
#include "Views/Sheets/Export/TravailDEcriture.h"
#include "platform/Bureau/NotificationsDuBureau.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Observation/SuiviContinu.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Lets the user pick a metadata language and a destination for a set of photos, then starts a
// write run or a send. The constructor builds the export page once; afterwards the actions change
// plain members or the settings, and rafraichir() derives what is shown from them. The main button
// goes through ecrire() or envoyer(), which check first and then call lancerLEcriture() or
// lancerLEnvoi(). A write run reports back through callbacks that hold the sheet, so
// detacherLEcriture() has to come before the sheet goes. Closing is asked for in reject() and
// carried out in fermer().
const QString cleDuDossier = u"dossierDesCopies"_s;

// `disposition` without margins, `espacement` points between its items.
template <class Disposition>
Disposition* sansMarge(Disposition* disposition, int espacement)
{
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(espacement);
    return disposition;
}

// A label of the sheet that wraps onto as many lines as it needs.
QLabel* libelleAReplier(const QString& texte, StyleDeTexte style)
{
    QLabel* libelle = nouveauLibelle(texte, style);
    libelle->setWordWrap(true);
    return libelle;
}

// One line of text shortened in the middle when the room is short.
class LibelleAuMilieu : public QLabel {
public:
    LibelleAuMilieu()
    {
        // The layout ignores the text's width, so a long path neither widens the row nor stops the
        // label from shrinking, and a new cut does not change the room it is given.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setFont(police(StyleDeTexte::callout));
        // A folder name may hold characters such as "<", which QLabel would otherwise be free to
        // read as rich text.
        setTextFormat(Qt::PlainText);
    }
    // Keeps the full text apart from the label's own, which holds the cut version; the tooltip
    // shows it whole.
    void setComplet(const QString& texte)
    {
        complet = texte;
        setToolTip(texte);
        couper();
    }
    [[nodiscard]] const QString& texteComplet() const { return complet; }

protected:
    // Cuts again at each new width, from `complet` and not from the text on show, so that widening
    // the label brings the hidden middle back.
    void resizeEvent(QResizeEvent* evenement) override
    {
        QLabel::resizeEvent(evenement);
        couper();
    }

private:
    void couper() { setText(fontMetrics().elidedText(complet, Qt::ElideMiddle, qMax(0, width()))); }
    QString complet;
};

// Inverse of metadataLanguage(), found by trying each written language; the first match wins, and
// a language that no written one maps to gives English.
LangueEcrite langueEcriteDe(MetadataLanguage langue)
{
    for (const LangueEcrite l : tousLesCas<LangueEcrite>()) {
        if (metadataLanguage(l) == langue)
            return l;
    }
    return LangueEcrite::anglais;
}

// Orange adjusted for contrast against the window colour of `w`. The result depends on the current
// palette, so it is asked for again at each change of appearance.
QColor orangeLisible(const QWidget* w)
{
    return Palette::lisibleSur(
        Palette::couleur(CouleurSysteme::orange), w->palette().color(QPalette::Window), Palette::contrasteDuTexte);
}

} // namespace

// Fills the environment with the application's shared objects. They are held as plain pointers and
// not owned, so `context` has to outlive the sheet that uses it.
EcritureSheet::Environnement EcritureSheet::Environnement::standard(ModelContext& context)
{
    Environnement env;
    env.context = &context;
    env.settings = &AppSettings::shared();
    env.serveurs = &ServeursDEnvoi::shared();
    env.registre = &fabriquesDeDestination();
    env.defaults = &UserDefaults::standard();
    env.choisirUnDossier = [](QWidget* parent, const QString& depart) -> std::optional<QString> {
        const QString choisi = QFileDialog::getExistingDirectory(parent, traduire(u"Choisir"_s), depart);
        // Qt gives an empty string when the panel is cancelled; it becomes "none" here so that
        // choisirLeDossier() keeps the folder it had.
        if (choisi.isEmpty())
            return std::nullopt;
        return choisi;
    };
    env.notifier = notifierFinDeTravail;
    env.maison = QDir::homePath();
    return env;
}

// The order matters: the page is built before the appearance and state followers are set, because
// their functions use labels and buttons that construireLaPage() creates.
EcritureSheet::EcritureSheet(QList<std::shared_ptr<Photo>> lesPhotos, std::shared_ptr<EnvoiCoordinator> file,
    std::function<void()> fermeture, std::function<void(const Banner&)> fin, Environnement environnement,
    QWidget* parent)
    : QDialog(parent), photos(std::move(lesPhotos)), envoi(std::move(file)), onClose(std::move(fermeture)),
      onFinished(std::move(fin)), env(std::move(environnement)), pile(new QStackedWidget),
      titre_(nouveauLibelle({}, StyleDeTexte::title3, QFont::DemiBold)),
      sousTitre_(nouveauLibelle({}, StyleDeTexte::callout))
{
    // done(), called by fermer(), therefore also deletes the sheet; nobody should keep using a
    // plain pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(PlaceDansLEcran::pour(this, QSize(600, 560)));
    setWindowTitle(traduire(u"Exporter les métadonnées"_s));
    dossierDesCopies_ = env.defaults->string(cleDuDossier).value_or(QString());

    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(0, 0, 0, 0);
    tout->addWidget(pile);
    // The export page is index 0 of the stack, the index that the servers sheet's closing callback
    // goes back to.
    pile->addWidget(construireLaPage());

    // These colours are computed from the palette, so they have to be set again when the
    // appearance changes. The folder's colour also depends on whether a folder is chosen, which is
    // why rafraichir() sets it too.
    suivreLApparence(this, [this] {
        colorerLeTexte(sousTitre_, Palette::texteSecondaire(palette()));
        colorerLeTexte(avertissement_, orangeLisible(this));
        colorerLeTexte(texteOriginaux_, Palette::texteSecondaire(palette()));
        colorerLeTexte(texteDesCopies, Palette::texteSecondaire(palette()));
        colorerLeTexte(noteRAW_, Palette::texteSecondaire(palette()));
        colorerLeTexte(texteDeProgression_, Palette::texteSecondaire(palette()));
        colorerLeTexte(dossierMontre_,
            dossierDesCopies_.isEmpty() ? Palette::texteSecondaire(palette()) : Palette::textePrincipal(palette()));
    });

    // Opening: in sending mode while a send runs, or on the last send when asked for it while
    // some of its photos were not sent; otherwise back to the settings' language.
    if (envoi->isRunning() || (env.surLEnvoi && envoi->nonEnvoyes() > 0))
        envoiLance = true;
    else
        choisirLaLangue(int(langueEcriteDe(env.settings->metadataLanguage())));

    // Counting the photos that lack the language is kept out of rafraichir(), which runs at each
    // progress report. Plain members such as `destination_` or `isWorking_` notify nobody, so the
    // methods that change them call rafraichir() themselves.
    suivreEnContinu(this, [this] { relireLaLangue(); });
    suivreEnContinu(this, [this] { rafraichir(); });
}

// Covers the ways out that do not pass through fermer(), such as the parent window deleting its
// children: the run's callbacks hold `this` and must not be left attached to a destroyed sheet.
EcritureSheet::~EcritureSheet()
{
    detacherLEcriture();
}

// `travail_` is null until a first write run. It is not reset here, so a normal close calls
// detacher() twice on the same run: once from fermer(), once from the destructor.
void EcritureSheet::detacherLEcriture()
{
    if (travail_)
        travail_->detacher();
}

// Calls done() and not reject(): reject() is overridden to call `onClose`, whose answer is
// fermer(), so using it here would go round in circles.
void EcritureSheet::fermer()
{
    detacherLEcriture();
    done(QDialog::Rejected);
}

// Qt sends both Escape and the window's close button here. The base version is not called, so the
// sheet stays open until the owner answers with fermer(); with an empty `onClose` nothing happens.
void EcritureSheet::reject()
{
    if (onClose)
        onClose();
}

// The cast holds because ecrire() is the only place that sets `conflits_`, and it stores a
// QMessageBox. The QPointer turns null by itself once the box is deleted, so the result is null
// when no dialog exists.
QMessageBox* EcritureSheet::dialogueDesConflits() const
{
    return static_cast<QMessageBox*>(conflits_.data());
}

// `envoiLance` is never set back to false, so the sheet stays on the sending detail after the
// queue stops, with the retry button at hand.
bool EcritureSheet::modeDEnvoi() const
{
    return envoiLance || envoi->isRunning();
}

// Heading, scrolling body and button bars from top to bottom; only the body scrolls, so the
// buttons stay in reach however long the report is.
QWidget* EcritureSheet::construireLaPage()
{
    auto* page = new QWidget;
    auto* pileDeLaPage = sansMarge(new QVBoxLayout(page), 0);

    auto* entete = new QVBoxLayout;
    entete->setContentsMargins(20, 20, 20, 20);
    entete->setSpacing(4);
    entete->addWidget(titre_);
    entete->addWidget(sousTitre_);
    pileDeLaPage->addLayout(entete);
    pileDeLaPage->addWidget(new Filet);

    defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always present, the width left to the wrapped labels does not change when the
    // report or another destination's text makes the body taller.
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* corps = new QWidget;
    auto* colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(20);
    // The language, destination and report sit in one container so that rafraichir() can swap them
    // all for the sending detail with a single replaceWidget().
    contenuDExport = new QWidget;
    auto* colonneDExport = sansMarge(new QVBoxLayout(contenuDExport), 20);
    colonneDExport->addWidget(construireLeBlocDeLangue());
    colonneDExport->addWidget(construireLaDestination());
    rapport_ = new BoiteDuRapport;
    rapport_->hide();
    colonneDExport->addWidget(rapport_);
    colonne->addWidget(contenuDExport);
    // The body is stretched to fill the viewport; this takes up the spare height and keeps the
    // content at the top.
    colonne->addStretch(1);
    defilement->setWidget(corps);
    // The sheet's own fill shows under the body (setWidget turns the body's fill on).
    corps->setAutoFillBackground(false);
    defilement->viewport()->setAutoFillBackground(false);
    pileDeLaPage->addWidget(defilement, 1);
    pileDeLaPage->addWidget(new Filet);
    pileDeLaPage->addWidget(construireLesBarres());
    return page;
}

// The warning starts empty and hidden; relireLaLangue() fills it and decides whether it shows.
QWidget* EcritureSheet::construireLeBlocDeLangue()
{
    auto* bloc = new QWidget;
    auto* colonne = sansMarge(new QVBoxLayout(bloc), 6);
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    rangee->addWidget(nouveauLibelle(traduire(u"Langue des métadonnées"_s), StyleDeTexte::callout, QFont::DemiBold));
    const QList<ChoixDeMenu> choix{
        {int(LangueEcrite::francais), traduire(u"Français"_s)},
        {int(LangueEcrite::anglais), traduire(u"Anglais"_s)},
        {int(LangueEcrite::allemand), traduire(u"Allemand"_s)},
        {int(LangueEcrite::espagnol), traduire(u"Espagnol"_s)},
        {int(LangueEcrite::chinois), traduire(u"Chinois simplifié"_s)},
    };
    // The menu's values are the LangueEcrite cases as integers. choisirLaLangue() casts them
    // straight back, so a value outside the enum must not be put in this list.
    menuDeLangue_ = new MenuDeroulant(int(ReglesDEcriture::jeu(*env.settings).langue), choix, false);
    connect(menuDeLangue_, &MenuDeroulant::selectionModifiee, this,
        [this](const QVariant& valeur) { choisirLaLangue(valeur.toInt()); });
    rangee->addWidget(menuDeLangue_);
    rangee->addStretch(1);
    colonne->addLayout(rangee);
    avertissement_ = libelleAReplier({}, StyleDeTexte::caption);
    avertissement_->hide();
    colonne->addWidget(avertissement_);
    return bloc;
}

// One box holds the details of all three destinations; rafraichir() shows those of the chosen one
// and hides the others, so nothing is rebuilt when the choice changes.
QWidget* EcritureSheet::construireLaDestination()
{
    auto* bloc = new QWidget;
    auto* colonne = sansMarge(new QVBoxLayout(bloc), 20);

    auto* choix = new QVBoxLayout;
    choix->setSpacing(8);
    choix->addWidget(nouveauLibelle(traduire(u"Destination"_s), StyleDeTexte::callout, QFont::DemiBold));
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(10);
    // Keep the cards in the order of the Destination enum: rafraichir() compares a card's index
    // with int(destination_). For example `copies` is 1, which marks the second card, "folder";
    // moving a row here would mark the wrong one.
    const struct {
        QString symbole, titre, detail;
        Destination destination;
    } cartes[] = {
        {u"doc.text"_s, u"Fichiers d'origine"_s, u"écrire dedans"_s, Destination::originaux},
        {u"folder"_s, u"Copier dans un dossier"_s, u"des copies, écrites"_s, Destination::copies},
        {u"paperplane"_s, u"Envoyer vers un serveur"_s, u"des copies légendées"_s, Destination::serveur},
    };
    for (const auto& c : cartes) {
        auto* carte = new CarteDeDestination(c.symbole, traduire(c.titre), traduire(c.detail), false);
        // Copied for the lambda, since `c` refers to a local array that is gone by the time a card
        // is clicked.
        const Destination d = c.destination;
        connect(carte, &QAbstractButton::clicked, this, [this, d] { choisirLaDestination(d); });
        rangee->addWidget(carte, 1);
        cartes_.append(carte);
    }
    choix->addLayout(rangee);
    colonne->addLayout(choix);

    auto* boite = new CadreArrondi(std::nullopt, 10);
    auto* dedans = new QVBoxLayout(boite);
    dedans->setContentsMargins(12, 12, 12, 12);
    dedans->setSpacing(8);
    texteOriginaux_ = libelleAReplier(
        traduire(u"Les métadonnées sont écrites dans les fichiers eux-mêmes."_s), StyleDeTexte::callout);
    dedans->addWidget(texteOriginaux_);

    rangeeDuDossier = new QWidget;
    auto* ligne = sansMarge(new QHBoxLayout(rangeeDuDossier), 8);
    choisir_ = new QPushButton(traduire(u"Choisir…"_s));
    choisir_->setAutoDefault(false);
    connect(choisir_, &QPushButton::clicked, this, [this] { choisirLeDossier(); });
    ligne->addWidget(choisir_);
    ligne->addWidget(new VueDeSymbole(u"folder"_s, police(StyleDeTexte::callout),
        [](const QWidget* w) { return Palette::texteSecondaire(w->palette()); }));
    auto* dossier = new LibelleAuMilieu;
    // Held as a QLabel because LibelleAuMilieu is known only in this source file. rafraichir()
    // casts it back, so no other kind of label may be put here.
    dossierMontre_ = dossier;
    ligne->addWidget(dossier, 1);
    dedans->addWidget(rangeeDuDossier);
    texteDesCopies = libelleAReplier(
        traduire(u"Les fichiers seront copiés dans ce dossier, avec les métadonnées sélectionnées."_s),
        StyleDeTexte::caption);
    dedans->addWidget(texteDesCopies);

    section_ = new SectionServeurs(*env.serveurs, serveurChoisi_);
    connect(section_, &SectionServeurs::choisir, this, [this](const ServeurDEnvoi& s) { choisirLeServeur(s.id); });
    connect(section_, &SectionServeurs::gerer, this, [this] { montrerLesServeurs(); });
    dedans->addWidget(section_);

    noteRAW_ = libelleAReplier(
        traduire(u"Les RAW ne sont jamais réécrits : leurs champs vont dans un fichier .xmp posé à côté."_s),
        StyleDeTexte::caption);
    // Decided once, as the list of photos does not change while the sheet lives. One RAW among
    // them is enough to show the note; the pointers in the list must not be null.
    noteRAW_->setVisible(std::any_of(photos.begin(), photos.end(), [](const auto& p) { return p->isRaw(); }));
    dedans->addWidget(noteRAW_);
    colonne->addWidget(boite);
    return bloc;
}

// Two bars share the bottom of the page, one for writing and one for sending; rafraichir() shows
// exactly one of them according to the mode.
QWidget* EcritureSheet::construireLesBarres()
{
    auto* barres = new QWidget;
    auto* empilees = new QVBoxLayout(barres);
    empilees->setContentsMargins(16, 16, 16, 16);
    empilees->setSpacing(0);

    barreDEcriture = new QWidget;
    auto* ecriture = sansMarge(new QHBoxLayout(barreDEcriture), 8);
    attente = new QProgressBar;
    // A range of 0 to 0 makes QProgressBar show a busy indicator with no value, for the time when
    // no total is known yet.
    static_cast<QProgressBar*>(attente)->setRange(0, 0);
    static_cast<QProgressBar*>(attente)->setTextVisible(false);
    attente->setFixedWidth(40);
    ecriture->addWidget(attente);
    progression_ = new QProgressBar;
    progression_->setTextVisible(false);
    progression_->setFixedWidth(150);
    ecriture->addWidget(progression_);
    texteDeProgression_ = nouveauLibelle({}, StyleDeTexte::callout);
    ecriture->addWidget(texteDeProgression_);
    ecriture->addStretch(1);
    fermer_ = new QPushButton(traduire(u"Fermer"_s));
    // In a dialog, an auto-default button takes over the Enter key when it gets the focus; turning
    // that off leaves Enter to the main action.
    fermer_->setAutoDefault(false);
    connect(fermer_, &QPushButton::clicked, this, [this] { reject(); });
    ecriture->addWidget(fermer_);
    action_ = new QPushButton;
    action_->setDefault(true);
    // The destination is read at the click, so one button serves all three choices without being
    // reconnected.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (destination_ == Destination::serveur)
            envoyer();
        else
            ecrire();
    });
    ecriture->addWidget(action_);
    empilees->addWidget(barreDEcriture);

    barreDEnvoi = new QWidget;
    auto* envoiBas = sansMarge(new QHBoxLayout(barreDEnvoi), 8);
    arreter_ = new QPushButton;
    arreter_->setAutoDefault(false);
    arreter_->setToolTip(traduire(u"Les photos déjà envoyées restent sur le serveur."_s));
    connect(arreter_, &QPushButton::clicked, this, [this] { envoi->arreter(); });
    envoiBas->addWidget(arreter_);
    envoiBas->addStretch(1);
    auto* fermerLEnvoi = new QPushButton(traduire(u"Fermer"_s));
    fermerLEnvoi->setAutoDefault(false);
    connect(fermerLEnvoi, &QPushButton::clicked, this, [this] { reject(); });
    envoiBas->addWidget(fermerLEnvoi);
    reessayer_ = new QPushButton;
    // The retry is given the field set as it stands at the click, which may differ from the one
    // the first send took.
    connect(reessayer_, &QPushButton::clicked, this,
        [this] { envoi->relancerLesEchecs(*env.settings, ReglesDEcriture::jeu(*env.settings)); });
    envoiBas->addWidget(reessayer_);
    barreDEnvoi->hide();
    empilees->addWidget(barreDEnvoi);

    return barres;
}

// Converts the field set's written language to a metadata language, then counts the photos without
// it. The warning shows from one photo up; at 0 it is hidden, whatever its text.
void EcritureSheet::relireLaLangue()
{
    const MetadataLanguage langue = metadataLanguage(ReglesDEcriture::jeu(*env.settings).langue);
    sansLaLangue_ = ReglesDEcriture::photosSansLaLangue(photos, langue);
    avertissement_->setVisible(sansLaLangue_ >= 1);
    avertissement_->setText(ReglesDEcriture::avertissementDeLangue(sansLaLangue_));
}

// Sets the widgets from the current state without starting anything, so it can be called again at
// any time. New state that affects the display belongs here, not in the separate actions.
void EcritureSheet::rafraichir()
{
    const bool enCours = envoi->isRunning();
    const bool envoiMode = envoiLance || enCours;
    const QList<ServeurDEnvoi> liste = env.serveurs->liste();
    // None when no saved server matches the choice; this drives both the server name in the
    // button's text and whether the button can be pressed.
    const auto retenu = ReglesDEcriture::serveurRetenu(liste, serveurChoisi_);
    const JeuDeChamps jeu = ReglesDEcriture::jeu(*env.settings);

    titre_->setText(ReglesDEcriture::titre(envoiMode, enCours));
    sousTitre_->setText(ReglesDEcriture::sousTitre(photos.size()));
    menuDeLangue_->setSelection(int(jeu.langue));

    // Built the first time the sheet is in sending mode and kept from then on; the null test stops
    // later refreshes from building another.
    if (envoiMode && envoiEnCours_ == nullptr) {
        envoiEnCours_ = new EnvoiEnCours(envoi);
        envoiEnCours_->setMinimumHeight(380);
        // replaceWidget() hands back the layout item of the replaced widget, which the caller must
        // delete. The widget itself survives as a child of the body: it has to be hidden by hand,
        // and must not be deleted, since the lines below still update the cards and labels inside
        // it.
        delete defilement->widget()->layout()->replaceWidget(contenuDExport, envoiEnCours_);
        contenuDExport->hide();
    }
    barreDEcriture->setVisible(!envoiMode);
    barreDEnvoi->setVisible(envoiMode);

    for (qsizetype i = 0; i < cartes_.size(); ++i)
        cartes_[i]->setChoisie(int(destination_) == i);
    texteOriginaux_->setVisible(destination_ == Destination::originaux);
    rangeeDuDossier->setVisible(destination_ == Destination::copies);
    texteDesCopies->setVisible(destination_ == Destination::copies);
    section_->setVisible(destination_ == Destination::serveur);
    section_->setChoisi(serveurChoisi_);
    static_cast<LibelleAuMilieu*>(dossierMontre_)
        ->setComplet(ReglesDEcriture::dossierAffiche(dossierDesCopies_, env.maison));
    colorerLeTexte(dossierMontre_,
        dossierDesCopies_.isEmpty() ? Palette::texteSecondaire(palette()) : Palette::textePrincipal(palette()));

    // A total of 0 does not count as measured, because it would give the bar an empty range. So
    // {0, 0} shows the busy indicator and "Écriture en cours…", while {3, 12} shows the bar at 3
    // of 12 with "3 / 12".
    const bool mesure = writeProgress && writeProgress->second >= 1;
    attente->setVisible(isWorking_ && !mesure);
    progression_->setVisible(isWorking_ && mesure);
    texteDeProgression_->setVisible(isWorking_);
    if (isWorking_ && mesure) {
        progression_->setRange(0, writeProgress->second);
        progression_->setValue(writeProgress->first);
        texteDeProgression_->setText(
            nombreFormate(writeProgress->first) + u" / "_s + nombreFormate(writeProgress->second));
    } else if (isWorking_) {
        texteDeProgression_->setText(traduire(u"Écriture en cours…"_s));
    }
    action_->setText(ReglesDEcriture::libelleDeLAction(
        destination_, photos.size(), retenu ? std::optional<QString>(retenu->nomAffiche()) : std::nullopt));
    // No second run can be started from the button while one is going, nor one without photos, nor
    // one that the rules find impossible for the chosen folder or server.
    action_->setEnabled(!photos.isEmpty() && !isWorking_
        && !ReglesDEcriture::actionImpossible(destination_, dossierDesCopies_, retenu.has_value()));

    arreter_->setVisible(enCours);
    // A stop is a request and the send may still be running after it; until it ends, the button
    // stays visible but greyed, so that it is asked for once.
    const bool arretDemande = envoi->arretDemande();
    arreter_->setText(traduire(arretDemande ? u"Arrêt en cours…"_s : u"Arrêter l'envoi"_s));
    arreter_->setEnabled(!arretDemande);
    const qint64 echecs = envoi->nonEnvoyes();
    // Offered only when the queue is at rest and at least one photo was not sent.
    reessayer_->setVisible(!enCours && echecs >= 1);
    reessayer_->setText(ReglesDEcriture::libelleDeReessai(echecs));
    // In sending mode the main action is hidden, so Enter is given to the retry button instead.
    reessayer_->setDefault(envoiMode);
}

// Changes the language in the saved settings, not in the sheet: it copies the list of field sets,
// edits the one whose id is current and stores the list back. If no id matches, nothing is
// written. The followers set in the constructor bring the display up to date, as there is no
// refresh call here.
void EcritureSheet::choisirLaLangue(int valeur)
{
    const auto langue = static_cast<LangueEcrite>(valeur);
    const QUuid id = ReglesDEcriture::jeu(*env.settings).id;
    QList<JeuDeChamps> jeux = env.settings->jeuxDeChamps();
    for (JeuDeChamps& jeu : jeux) {
        if (jeu.id != id)
            continue;
        // The constructor passes through here at most openings; leaving early avoids saving
        // settings that have not changed.
        if (jeu.langue == langue)
            return;
        jeu.langue = langue;
        env.settings->setJeuxDeChamps(jeux);
        return;
    }
}

// Going to the server destination with no server chosen yet picks the first saved one; an earlier
// choice is kept. With an empty list the choice stays empty.
void EcritureSheet::choisirLaDestination(Destination destination)
{
    destination_ = destination;
    if (destination == Destination::serveur && !serveurChoisi_) {
        const QList<ServeurDEnvoi> liste = env.serveurs->liste();
        if (!liste.isEmpty())
            serveurChoisi_ = liste.first().id;
    }
    rafraichir();
}

// Only the id is kept. The server is looked up in the saved list at each use, so changes made on
// the servers sheet are taken into account.
void EcritureSheet::choisirLeServeur(const QUuid& id)
{
    serveurChoisi_ = id;
    rafraichir();
}

// The panel opens on the current folder. Cancelling changes nothing; a choice is saved at once, so
// the next sheet starts with it even if nothing is written now.
void EcritureSheet::choisirLeDossier()
{
    if (!env.choisirUnDossier)
        return;
    const auto choisi = env.choisirUnDossier(this, dossierDesCopies_);
    if (!choisi)
        return;
    dossierDesCopies_ = *choisi;
    env.defaults->set(cleDuDossier, dossierDesCopies_);
    rafraichir();
}

// When the folder already holds files of the same names, this only opens a question and returns;
// the run then starts from the dialog's answer. Otherwise it starts straight away.
void EcritureSheet::ecrire()
{
    if (destination_ == Destination::copies && !dossierDesCopies_.isEmpty()) {
        const int existants = MetadataWriter::nombreDeCopiesExistantes(photos, dossierDesCopies_);
        if (existants > 0) {
            auto* boite = new QMessageBox(this);
            boite->setAttribute(Qt::WA_DeleteOnClose);
            boite->setWindowModality(Qt::WindowModal);
            boite->setIcon(QMessageBox::Warning);
            boite->setText(ReglesDEcriture::titreDesConflits(existants));
            boite->setInformativeText(traduire(
                u"« Remplacer » met les anciens fichiers à la Corbeille. « Ajouter » les garde, et range les nouveaux à côté avec un suffixe."_s));
            QPushButton* remplacer = boite->addButton(traduire(u"Remplacer"_s), QMessageBox::DestructiveRole);
            QPushButton* ajouter = boite->addButton(traduire(u"Ajouter"_s), QMessageBox::AcceptRole);
            QPushButton* annuler = boite->addButton(traduire(u"Annuler"_s), QMessageBox::RejectRole);
            // Enter and Escape both cancel, so replacing existing files takes a deliberate choice.
            boite->setDefaultButton(annuler);
            boite->setEscapeButton(annuler);
            // Cancelling matches neither button, so no run starts. With `this` as the context, the
            // connection ends if the sheet is destroyed first.
            connect(boite, &QDialog::finished, this, [this, boite, remplacer, ajouter] {
                const QAbstractButton* clique = boite->clickedButton();
                if (clique == remplacer)
                    lancerLEcriture(false);
                else if (clique == ajouter)
                    lancerLEcriture(true);
            });
            conflits_ = boite;
            boite->open();
            return;
        }
    }
    // There are no same-name copies to keep here, so the run is started without asking to keep
    // any.
    lancerLEcriture(false);
}

// Starts one run at a time: a call during a run, or with no photos, does nothing.
void EcritureSheet::lancerLEcriture(bool garderLesExistants)
{
    if (isWorking_ || photos.isEmpty())
        return;
    // Set before the run is launched, so that a report clearing it cannot be overwritten
    // afterwards. The old progress and report are cleared too, or they would show beside the new
    // run.
    isWorking_ = true;
    writeProgress.reset();
    rapport_->hide();
    demanderAutorisationNotifications(int(photos.size()));
    // Stays empty when writing to the originals, which have no folder of copies.
    std::optional<QString> dossier;
    if (destination_ == Destination::copies && !dossierDesCopies_.isEmpty())
        dossier = dossierDesCopies_;
    // These callbacks use `this`, which is why the run has to be detached before the sheet goes.
    // The last one closes through reject(), so the owner is still asked.
    TravailDEcriture::Feuille feuille{
        [this](int fait, int total) { montrerLaProgression(fait, total); },
        [this](const RapportDEcriture& rapport) { montrerLeRapport(rapport); },
        [this] { reject(); },
    };
    travail_ = TravailDEcriture::lancer(photos, *env.context, *env.settings, ReglesDEcriture::jeu(*env.settings),
        dossier, garderLesExistants, std::move(feuille), {onFinished, env.notifier});
    rafraichir();
}

void EcritureSheet::montrerLaProgression(int fait, int total)
{
    writeProgress = {fait, total};
    rafraichir();
}

// Ends the working state first, so that the refresh hides the progress and allows a new run. The
// report stays on show until the next run hides it.
void EcritureSheet::montrerLeRapport(const RapportDEcriture& rapport)
{
    isWorking_ = false;
    writeProgress.reset();
    rapport_->montrer(rapport);
    rapport_->show();
    rafraichir();
}

void EcritureSheet::envoyer()
{
    if (ReglesDEcriture::serveurRetenu(env.serveurs->liste(), serveurChoisi_))
        lancerLEnvoi();
}

// Looks the server up again and does nothing if it is gone, if the shared queue is already running
// or if there are no photos.
void EcritureSheet::lancerLEnvoi()
{
    const auto serveur = ReglesDEcriture::serveurRetenu(env.serveurs->liste(), serveurChoisi_);
    if (!serveur || envoi->isRunning() || photos.isEmpty())
        return;
    // Holds the sheet in sending mode even if the send is over by the time of the refresh, so its
    // result can be seen.
    envoiLance = true;
    demanderAutorisationNotifications(int(photos.size()));
    envoi->start(photos, *serveur, *env.settings, ReglesDEcriture::jeu(*env.settings));
    rafraichir();
}

// Makes a new servers sheet at each visit and puts it on the stack, which becomes its parent; the
// export page stays alive underneath with its choices.
void EcritureSheet::montrerLesServeurs()
{
    page_ = Page::serveurs;
    serveursSheet_ = new ServeursSheet(
        [this] {
            page_ = Page::export_;
            pile->setCurrentIndex(0);
            if (serveursSheet_ != nullptr) {
                // This callback is run by the servers sheet itself, so it is deleted later, once
                // its own code has returned. The pointer is cleared at once, so that neither Tab
                // handling nor a second call uses it.
                serveursSheet_->deleteLater();
                serveursSheet_ = nullptr;
            }
            // Gives Enter back to the main action after the visit. The refresh comes after it, as
            // in sending mode it moves Enter to the retry button.
            action_->setDefault(true);
            rafraichir();
        },
        *env.serveurs, *env.registre);
    pile->addWidget(serveursSheet_);
    pile->setCurrentWidget(serveursSheet_);
}

// Fills the whole dialog with plain black or white; the scrolling body has its own fill turned
// off, so this colour shows through it.
void EcritureSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), apparenceDe(this) == Apparence::sombre ? Qt::black : Qt::white);
}

// On the export page the list of columns is empty. Qt's own tab order is used only when
// OrdreDeLecture::avancer() returns false.
bool EcritureSheet::focusNextPrevChild(bool suivant)
{
    const QList<QWidget*> volets
        = page_ == Page::serveurs && serveursSheet_ != nullptr ? serveursSheet_->volets() : QList<QWidget*>{};
    return OrdreDeLecture::avancer(*this, volets, suivant) || QDialog::focusNextPrevChild(suivant);
}
