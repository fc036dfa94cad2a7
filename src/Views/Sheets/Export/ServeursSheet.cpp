// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/ServeursSheet.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/ServeursDEnvoi.h"
#include "Sending/TestDeConnexion.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Disposition/Filet.h"
#include "Views/Kit/Indicateurs/RoueDActivite.h"
#include "Views/Sheets/Export/BoutonDeListe.h"
#include "Views/Sheets/Export/FicheServeur.h"
#include "Views/Sheets/Export/TextesDEnvoi.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A plain area filled with one palette colour.
class Fond : public QWidget {
public:
    // Edits a set of server drafts in a two-pane sheet, tests a connection and saves the drafts
    // together. The drafts, the selection, the problem text and the test state live in editeur_;
    // the widgets only mirror it. User actions change editeur_ first, then most of them rebuild
    // the list, show the right form and refresh the buttons, in that order. A test runs as a
    // coroutine whose handle, testTache_, cancels it when reset. The sheet does not close itself:
    // it calls onTerminer on cancel or after a successful save.
    explicit Fond(CouleurDePalette couleur) : couleur(couleur) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Palette::couleur(couleur, this)); }

private:
    CouleurDePalette couleur;
};

// A draft in the list: the protocol symbol, the name (or "Nouveau serveur") over the protocol or
// "Mot de passe à saisir", on the selection fill when selected.
class LigneDeBrouillon : public QAbstractButton {
public:
    // The row paints from a copy of the draft and fixed flags, so an edit in the form shows up
    // here only once reconstruireLaListe() has made a new row.
    LigneDeBrouillon(const BrouillonDeServeur& b, bool choisi, bool secretManquant)
        : brouillon(b), choisi(choisi), secretManquant(secretManquant)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(nom());
        setCheckable(true);
        setChecked(choisi);
        setProperty("secretManquant", secretManquant);
        AnneauDeFocus::entourer(this, 6);
    }

    [[nodiscard]] QString nom() const
    {
        const QString n = brouillon.serveur.nomAffiche();
        // A draft without a name still needs a text to paint and to give to assistive tools; both
        // take it from here.
        return n.isEmpty() ? traduire(u"Nouveau serveur"_s) : n;
    }
    [[nodiscard]] QString sousTitre() const
    {
        // A missing secret takes the place of the protocol, which the symbol still conveys.
        return secretManquant ? traduire(u"Mot de passe à saisir"_s) : libelle(brouillon.serveur.protocole);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The 10 pixels are the 5 above and 5 below that paintEvent() insets, so the two must
        // change together. Line heights of 16 and 13 give 16 + 1 + 13 + 10 = 40.
        return {160,
            QFontMetrics(police(StyleDeTexte::callout)).height() + 1
                + QFontMetrics(police(StyleDeTexte::caption)).height() + 10};
    }

protected:
    // A click must not flip the checked state: the mark follows the selection in editeur_, and the
    // click only asks for a change through choisir().
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QColor colonne = Palette::couleur(CouleurDePalette::fond, this);
        // The ground the symbol and the warning are read against: the bare column, or the
        // selection fill laid over it when selected. Their colours are adjusted to it for
        // contrast.
        QColor sous = colonne;
        if (choisi) {
            const QColor f = Palette::couleur(CouleurDePalette::accentDoux, this);
            peintre.setPen(Qt::NoPen);
            peintre.setBrush(f);
            peintre.drawRoundedRect(QRectF(rect()), 6, 6);
            sous = Palette::superposee(f, colonne);
        }
        const QRect r = rect().adjusted(8, 5, -8, -5);
        const int cote = coteDeSymbole(police(StyleDeTexte::callout));
        const QColor accent = Palette::lisibleSur(
            Palette::couleur(CouleurDePalette::accent, this), sous, Palette::contrasteDesSymboles);
        peintre.drawPixmap(QRect(r.left() + (18 - cote) / 2, r.center().y() - cote / 2, cote, cote),
            Symboles::teinte(
                TextesDEnvoi::symboleDuProtocole(brouillon.serveur.protocole), cote, accent, devicePixelRatioF()));
        // Past the 8-pixel inset come the 18-pixel symbol column and an 8-pixel gap, so text
        // starts at 34. In a row 160 pixels wide, r.right() is 151 and the text gets 117 pixels;
        // longer names are elided.
        const int gauche = r.left() + 18 + 8;
        const int place = qMax(0, r.right() - gauche);
        const QFont fNom = police(StyleDeTexte::callout);
        const QFont fSous = police(StyleDeTexte::caption);
        const int hNom = QFontMetrics(fNom).height();
        peintre.setFont(fNom);
        peintre.setPen(Palette::textePrincipal(palette()));
        peintre.drawText(QRect(gauche, r.top(), place, hNom), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(fNom).elidedText(nom(), Qt::ElideRight, place));
        peintre.setFont(fSous);
        peintre.setPen(secretManquant
                ? Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), sous, Palette::contrasteDuTexte)
                : Palette::texteSecondaire(palette()));
        peintre.drawText(QRect(gauche, r.top() + hNom + 1, place, QFontMetrics(fSous).height()),
            Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(fSous).elidedText(sousTitre(), Qt::ElideRight, place));
    }

private:
    BrouillonDeServeur brouillon;
    bool choisi;
    bool secretManquant;
};

} // namespace

// Delegates with the shared server list and the standard protocol registry; the other constructor
// lets a caller supply its own.
ServeursSheet::ServeursSheet(std::function<void()> terminer, QWidget* parent)
    : ServeursSheet(std::move(terminer), ServeursDEnvoi::shared(), fabriquesDeDestination(), parent)
{
}

// Builds the widgets from top to bottom, then the connections, and loads the drafts at the very
// end.
ServeursSheet::ServeursSheet(
    std::function<void()> terminer, ServeursDEnvoi& liste, const RegistreDeDestinations& protocoles, QWidget* parent)
    : QWidget(parent), onTerminer(std::move(terminer)), serveurs(liste), registre(protocoles),
      vide_(nouveauLibelle(traduire(u"Aucun serveur"_s), StyleDeTexte::callout)), cote(new QScrollArea),
      invite_(nouveauLibelle(traduire(u"Sélectionnez un serveur, ou ajoutez-en un avec +."_s), StyleDeTexte::callout)),
      probleme_(nouveauLibelle({}, StyleDeTexte::caption)),
      ajouter_(new BoutonDeListe(u"plus"_s, traduire(u"Ajouter un serveur"_s))),
      supprimer_(new BoutonDeListe(u"minus"_s, traduire(u"Supprimer le serveur sélectionné"_s))),
      tester_(new QPushButton), roue_(new RoueDActivite(tester_)), annuler_(new QPushButton(traduire(u"Annuler"_s))),
      enregistrer_(new QPushButton(traduire(u"Enregistrer"_s)))
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);

    auto* entete = new QVBoxLayout;
    entete->setContentsMargins(20, 20, 20, 20);
    entete->setSpacing(4);
    entete->addWidget(nouveauLibelle(traduire(u"Serveurs"_s), StyleDeTexte::title3, QFont::DemiBold));
    auto* sousTitre = nouveauLibelle(
        traduire(u"Les mots de passe et les clés sont gardés dans le trousseau de clés, jamais dans un fichier."_s),
        StyleDeTexte::callout);
    sousTitre->setWordWrap(true);
    entete->addWidget(sousTitre);
    pile->addLayout(entete);
    pile->addWidget(new Filet);

    auto* milieu = new QHBoxLayout;
    milieu->setSpacing(0);
    auto* colonne = new Fond(CouleurDePalette::fond);
    colonne_ = colonne;
    // Leaves room for the rows: their preferred width of 160 plus the two 8-pixel margins makes
    // 176.
    colonne->setFixedWidth(180);
    auto* dansLaColonne = new QVBoxLayout(colonne);
    dansLaColonne->setContentsMargins(0, 0, 0, 0);
    dansLaColonne->setSpacing(0);
    auto* defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setFrameShape(QFrame::NoFrame);
    // No sideways scrolling is needed, as the rows elide their texts to the width they get.
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new Fond(CouleurDePalette::fond);
    rangees = new QVBoxLayout(contenu);
    rangees->setContentsMargins(8, 8, 8, 8);
    rangees->setSpacing(2);
    vide_->setAlignment(Qt::AlignHCenter);
    vide_->setContentsMargins(0, 24, 0, 0);
    rangees->addWidget(vide_);
    // This stretch must stay the last item of rangees: it keeps the rows at the top, and
    // reconstruireLaListe() inserts just before it.
    rangees->addStretch(1);
    defilement->setWidget(contenu);
    dansLaColonne->addWidget(defilement, 1);
    dansLaColonne->addWidget(new Filet);
    auto* barre = new Fond(CouleurDePalette::fondSecondaire);
    auto* dansLaBarre = new QHBoxLayout(barre);
    dansLaBarre->setContentsMargins(8, 6, 8, 6);
    dansLaBarre->setSpacing(6);
    dansLaBarre->addStretch(1);
    dansLaBarre->addWidget(ajouter_);
    dansLaBarre->addWidget(supprimer_);
    dansLaColonne->addWidget(barre);
    milieu->addWidget(colonne);
    milieu->addWidget(new Filet(Qt::Vertical));
    cote->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    cote->setFocusPolicy(Qt::NoFocus);
    cote->setFrameShape(QFrame::NoFrame);
    page = new QWidget;
    auto* dansLaPage = new QVBoxLayout(page);
    dansLaPage->setContentsMargins(20, 20, 20, 20);
    invite_->setAlignment(Qt::AlignCenter);
    invite_->setWordWrap(true);
    invite_->setContentsMargins(20, 20, 20, 20);
    invite_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page holds the prompt for good and the form when there is one; montrerLaFiche() shows
    // one or the other.
    dansLaPage->addWidget(invite_);
    cote->setWidget(page);
    milieu->addWidget(cote, 1);
    pile->addLayout(milieu, 1);
    pile->addWidget(new Filet);

    auto* bas = new QHBoxLayout;
    bas->setContentsMargins(16, 16, 16, 16);
    bas->setSpacing(10);
    bas->addWidget(tester_);
    probleme_->setWordWrap(true);
    // Limits the problem text to two lines, so a long message cannot push the panes up. A line
    // spacing of 15 gives 32 pixels.
    probleme_->setMaximumHeight(2 * QFontMetrics(probleme_->font()).lineSpacing() + 2);
    bas->addWidget(probleme_, 1);
    bas->addStretch(0);
    bas->addWidget(annuler_);
    enregistrer_->setDefault(true);
    enregistrer_->setAutoDefault(true);
    bas->addWidget(enregistrer_);
    pile->addLayout(bas);

    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, [this] { annuler(); });
    // Return and the keypad's Enter are distinct keys in Qt, so each needs its own shortcut.
    for (const auto touche : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* entree = new QShortcut(QKeySequence(touche), this);
        // Limits the shortcut to times when the focus is on the sheet or on one of its children,
        // rather than anywhere in the window.
        entree->setContext(Qt::WidgetWithChildrenShortcut);
        connect(entree, &QShortcut::activated, this, [this] { enregistrer(); });
    }
    connect(ajouter_, &QAbstractButton::clicked, this, [this] { ajouter(); });
    connect(supprimer_, &QAbstractButton::clicked, this, [this] { supprimer(); });
    connect(tester_, &QPushButton::clicked, this, [this] { tester(); });
    connect(annuler_, &QPushButton::clicked, this, [this] { annuler(); });
    connect(enregistrer_, &QPushButton::clicked, this, [this] { enregistrer(); });

    // sousTitre is captured because it is a local of the constructor with no member to reach it
    // by.
    suivreLApparence(this, [this, sousTitre] {
        rendreProeminent(enregistrer_, this);
        colorerLeTexte(sousTitre, Palette::texteSecondaire(palette()));
        colorerLeTexte(vide_, Palette::texteSecondaire(palette()));
        colorerLeTexte(invite_, Palette::texteSecondaire(palette()));
        colorerLeTexte(probleme_,
            Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), palette().color(QPalette::Window),
                Palette::contrasteDuTexte));
    });
    // Has to come last: it fills rangees, puts the form in page and sets the buttons, so all of
    // them must exist.
    charger();
}

// testTache_ ends with the sheet, which requests the stop that the coroutine checks before it
// touches editeur_ again.
ServeursSheet::~ServeursSheet() = default;

// The list pane comes first, then the pane with the form.
QList<QWidget*> ServeursSheet::volets() const
{
    return {colonne_, cote};
}

void ServeursSheet::paintEvent(QPaintEvent*)
{
    // The sheets' ground: white in the light appearance, black in the dark one.
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}

void ServeursSheet::charger()
{
    // The drafts are loaded before anything is drawn, since the three calls below read them from
    // editeur_.
    editeur_.charger(serveurs);
    reconstruireLaListe();
    montrerLaFiche();
    rafraichir();
}

// Both halves are needed: editeur_ forgets that a test is under way, and the task itself is
// cancelled. With only the second, the test button would stay disabled.
void ServeursSheet::arreterLeTest()
{
    editeur_.arreterLeTest();
    testTache_.reset(); // destroying the handle cancels the task
}

void ServeursSheet::choisir(const std::optional<QUuid>& id)
{
    // editeur_ answers whether the change calls for stopping the test. The views are refreshed
    // either way.
    if (editeur_.choisir(id))
        arreterLeTest();
    reconstruireLaListe();
    montrerLaFiche();
    rafraichir();
}

void ServeursSheet::ajouter()
{
    if (editeur_.ajouter())
        arreterLeTest();
    // Rebuilt whatever the answer above, because the new draft needs its row and its form.
    reconstruireLaListe();
    montrerLaFiche();
    rafraichir();
}

void ServeursSheet::supprimer()
{
    // Once the draft is gone, its id no longer matches the selection, so montrerLaFiche() below
    // drops its form.
    if (editeur_.supprimer())
        arreterLeTest();
    reconstruireLaListe();
    montrerLaFiche();
    rafraichir();
}

void ServeursSheet::tester()
{
    // Hands over a copy of the draft to test, or nothing if no test can start; rafraichir() then
    // shows whatever problem editeur_ holds.
    const std::optional<BrouillonDeServeur> copie = editeur_.commencerLeTest();
    if (!copie) {
        rafraichir();
        return;
    }
    // The draft is captured by value, so typing in the form during the test does not change what
    // is being tested. Emplacing also replaces any earlier handle.
    testTache_.emplace([this, copie = *copie](std::stop_token jeton) -> QCoro::Task<void> {
        auto test = TestDeConnexion::lancer(copie.serveur, copie.secrets, registre);
        const TestDeConnexion::Bilan bilan = co_await std::move(test);
        // Cancelled meanwhile (another selection, closing, the sheet gone): the result is dropped.
        if (jeton.stop_requested())
            co_return;
        // The draft's id travels with the result, so that editeur_ can tell which draft it belongs
        // to.
        editeur_.recevoirLeTest(copie.id(), bilan);
        rafraichir();
    });
    // The button shows the test under way once its task is there.
    rafraichir();
}

void ServeursSheet::accepterLEmpreinte()
{
    // Nothing was accepted, so neither the form nor the test has a reason to change.
    if (!editeur_.accepterLEmpreinte())
        return;
    // The form takes the accepted fingerprint first, then a new test starts from the updated
    // draft.
    montrerLaFiche();
    tester();
}

void ServeursSheet::annuler()
{
    // Only the test is stopped here. Nothing is written to serveurs, so the edits stay in editeur_
    // and do not reach the saved list.
    testTache_.reset();
    // An empty std::function throws when called, hence the test.
    if (onTerminer)
        onTerminer();
}

// An incomplete draft keeps the sheet open, and only the outcome enregistre closes it. With any
// other outcome the sheet stays open, showing the state editeur_ is left in.
void ServeursSheet::enregistrer()
{
    // Noted before saving, because saving can move the selection to a faulty draft and the
    // comparison below needs the old one.
    const auto avant = editeur_.selection();
    const EditeurDeBrouillons::Issue issue = editeur_.enregistrer(serveurs);
    if (issue == EditeurDeBrouillons::Issue::incomplet) {
        // The faulty draft is selected: a change of selection stops the test.
        if (editeur_.selection() != avant)
            testTache_.reset();
    } else {
        testTache_.reset();
    }
    reconstruireLaListe();
    montrerLaFiche();
    rafraichir();
    // Kept to the end because the callback may close or destroy the sheet; no member is used after
    // it.
    if (issue == EditeurDeBrouillons::Issue::enregistre && onTerminer)
        onTerminer();
}

void ServeursSheet::reconstruireLaListe()
{
    // Later: the row clicked may be the one whose signal is being delivered.
    for (QWidget* ligne : std::as_const(lignes_)) {
        // Hidden now because deletion waits for the event loop, and old and new rows would
        // otherwise show together.
        ligne->hide();
        ligne->deleteLater();
    }
    lignes_.clear();
    const auto& brouillons = editeur_.brouillons();
    for (const BrouillonDeServeur& b : brouillons) {
        auto* ligne = new LigneDeBrouillon(b, editeur_.selection() == b.id(), editeur_.secretManquant(b));
        const QUuid id = b.id();
        // Captures the id rather than the draft: b refers into editeur_, whose drafts may change
        // before the click.
        connect(ligne, &QAbstractButton::clicked, this, [this, id] { choisir(id); });
        // Inserts before the final stretch, which keeps the rows in draft order. With only vide_
        // and the stretch the count is 2 and the first row goes to index 1, the next to index 2.
        // Old rows awaiting deletion still count, but they sit before the stretch too.
        rangees->insertWidget(rangees->count() - 1, ligne);
        ligne->show(); // at once, not on the next turn of the loop
        lignes_.append(ligne);
    }
    vide_->setVisible(brouillons.isEmpty());
}

// Keeps the current form as long as it shows the selected draft, and replaces it only for another
// id. accepterLEmpreinte() arrives here from a signal of that very form, which must not be deleted
// while its signal is being delivered.
void ServeursSheet::montrerLaFiche()
{
    const BrouillonDeServeur* choisi = editeur_.brouillonChoisi();
    if (fiche_ != nullptr && (choisi == nullptr || fiche_->brouillon().id() != choisi->id())) {
        // Deleting the widget also takes it out of the page's layout, so the next form does not
        // end up beside it.
        delete fiche_;
        fiche_ = nullptr;
    }
    invite_->setVisible(choisi == nullptr);
    if (choisi == nullptr)
        return;
    if (fiche_ != nullptr) {
        // Same draft: the form is updated in place, which avoids losing the keyboard focus to a
        // new widget.
        fiche_->setBrouillon(*choisi);
        return;
    }
    fiche_ = new FicheServeur(*choisi);
    page->layout()->addWidget(fiche_);
    // An edit goes to editeur_ and then to the list, where the name or the missing-secret mark may
    // have changed. The form is not refreshed, as the change came from it.
    connect(fiche_, &FicheServeur::brouillonModifie, this, [this](const BrouillonDeServeur& b) {
        editeur_.modifier(b);
        reconstruireLaListe();
    });
    connect(fiche_, &FicheServeur::empreinteAcceptee, this, [this] { accepterLEmpreinte(); });
}

void ServeursSheet::rafraichir()
{
    // The running state shows only when editeur_ reports a test and the task exists and has not
    // finished. The test button's enabling below relies on editeur_ alone, so it is already off
    // before the handle exists.
    const bool testEnCours = editeur_.testEnCours() && testTache_ && !testTache_->estFinie();
    supprimer_->setEnabled(editeur_.selection().has_value());
    tester_->setText(testEnCours ? traduire(u"Test en cours…"_s) : traduire(u"Tester la connexion"_s));
    if (testEnCours)
        roue_->demarrer();
    else
        roue_->arreter();
    // Needs a selected draft and no test under way, so a second click cannot start another test
    // over the first.
    tester_->setEnabled(editeur_.brouillonChoisi() != nullptr && !editeur_.testEnCours());
    probleme_->setVisible(editeur_.probleme().has_value());
    // Without a problem the text is cleared as well as hidden, so no old message remains in the
    // label.
    probleme_->setText(editeur_.probleme().value_or(QString()));
    // The form exists only while a draft is selected; it receives the current test state at each
    // refresh, after montrerLaFiche() has put the right form in place.
    if (fiche_ != nullptr)
        fiche_->setTest(editeur_.test());
}
