// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Bienvenue/FenetreDeBienvenue.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "platform/Observation/SuiviContinu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the welcome sheet once in the constructor, then keeps it current through three continuous
// observations: the language picker with the fixed texts, the theme picker, and the credits
// notice. A click in a picker only writes to the settings; the observation brings the change back
// to the buttons and texts. Closing and account creation are left to the two callbacks given by
// the owner. The offer is requested from showEvent(), and its result reaches the notice through
// the account, not through the task.
constexpr int largeur = 480;

// The themes of the picker: stored value, French title.
struct Theme {
    // Held as UTF-16 literals so that the table can be constexpr; QString::fromUtf16 converts them
    // at each use.
    const char16_t* valeur;
    const char16_t* titre;
};
// A row's index is also its button's id in the group: the click handler, the observation and
// retraduire() all rely on it, so the order here is the order on screen.
constexpr Theme themesProposes[] = {
    {u"system", u"Automatique (système)"},
    {u"light", u"Clair"},
    {u"dark", u"Sombre"},
};

// A text in the secondary colour of the current appearance.
class TexteSecondaire : public QLabel {
public:
    // The label has no parent yet, so this first colour is worked out from the application's
    // palette.
    TexteSecondaire() { colorer(); }

protected:
    void changeEvent(QEvent* evenement) override
    {
        // setPalette() in colorer() sends this same event back to the label before it returns;
        // without the flag, colorer() would be entered again from within itself.
        if (evenement->type() == QEvent::PaletteChange && !enColoration)
            colorer();
        QLabel::changeEvent(evenement);
    }

private:
    void colorer()
    {
        enColoration = true;
        // Only the text's role is set, so the others still follow the window's palette.
        const QPalette dessous = parentWidget() ? parentWidget()->palette() : QApplication::palette();
        QPalette p;
        p.setColor(QPalette::WindowText, Palette::texteSecondaire(dessous));
        setPalette(p);
        enColoration = false;
    }
    bool enColoration = false;
};

// The label comes back without a parent: the caller must put it in a layout, which gives it its
// parent widget and so its owner.
QLabel* texte(StyleDeTexte style, std::optional<QFont::Weight> poids, bool secondaire)
{
    QLabel* label = secondaire ? new TexteSecondaire : new QLabel;
    label->setFont(police(style, poids));
    label->setWordWrap(true);
    return label;
}

// One segment of a segmented picker: framed, filled with the accent when chosen.
class Segment : public QToolButton {
public:
    Segment()
    {
        setCheckable(true);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // The kit's ring, outside the segment: inside, it would not show on the chosen one's fill.
        AnneauDeFocus::entourer(this, 5);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured from the text alone, since paintEvent() draws no style frame: a text 40 wide
        // and 16 high gives 60 by 26.
        const QFontMetrics mesures(font());
        return {mesures.horizontalAdvance(text()) + 20, mesures.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // Half a unit in on each side, because the pen is centred on the path: across a segment 60
        // wide the path runs from 0.5 to 59.5 and the 1-wide stroke covers exactly 0 to 60 instead
        // of being cut at the edge.
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor accent = Palette::couleur(CouleurDePalette::accent, this);
        peintre.setPen(QPen(isChecked() ? accent : Palette::couleur(CouleurDePalette::bordure, this), 1));
        peintre.setBrush(isChecked() ? accent : Palette::couleur(CouleurDePalette::fondDeControle, this));
        peintre.drawRoundedRect(cadre, 5, 5);
        peintre.setPen(isChecked() ? QColor(Qt::white) : Palette::textePrincipal(palette()));
        peintre.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A one-point rule of the border colour.
class Trait : public QWidget {
public:
    Trait() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
    }
};

// The offered-credits notice's background: the green accent at 10 % in a rounded rectangle.
class FondDeLAvis : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QPainterPath forme;
        forme.addRoundedRect(QRectF(rect()), 10, 10);
        peintre.fillPath(forme, Palette::avecAlpha(Palette::couleur(CouleurDePalette::accent, this), 0.1F));
    }
};

// A segmented picker: checkable tool buttons side by side, one exclusive group.
QButtonGroup* segments(QWidget* parent, QHBoxLayout* rangee, int nombre)
{
    // The group owns none of its buttons: it is freed with the parent, while the buttons go to the
    // widget that holds the row.
    auto* groupe = new QButtonGroup(parent);
    groupe->setExclusive(true);
    rangee->setSpacing(2);
    for (int i = 0; i < nombre; ++i) {
        auto* bouton = new Segment;
        // The id is the position in the row; callers cast a clicked id straight to a
        // LangueInterface or use it as an index into themesProposes.
        groupe->addButton(bouton, i);
        rangee->addWidget(bouton);
    }
    // The stretch takes the spare width, so the segments stay packed at the start of the row at
    // their own size.
    rangee->addStretch(1);
    return groupe;
}

} // namespace

// The settings and the account are kept by reference and must outlive the window. Either callback
// may be empty; its button then does nothing.
FenetreDeBienvenue::FenetreDeBienvenue(AppSettings& settings, PVAccount& compte, std::function<void()> onCompte,
    std::function<void()> onFermer, QWidget* parent)
    : QDialog(parent), settings(settings), compte(compte)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(u"FenetreDeBienvenue"_s);
    // Exactly 480 wide, as high as the content.
    auto* cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    // The layout holds the dialog at its size hint, so the height follows by itself when the
    // notice is hidden or a translation wraps onto more lines; the fixed width of the content
    // holds the other dimension.
    cadre->setSizeConstraint(QLayout::SetFixedSize);
    auto* contenu = new QWidget;
    contenu->setFixedWidth(largeur);
    cadre->addWidget(contenu);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Header.
    auto* entete = new QVBoxLayout;
    entete->setSpacing(10);
    entete->setContentsMargins(28, 28, 28, 20);
    auto* symbole = new Symbole(64);
    entete->addWidget(symbole, 0, Qt::AlignHCenter);
    titre = texte(StyleDeTexte::title2, QFont::DemiBold, false);
    titre->setAlignment(Qt::AlignHCenter);
    entete->addWidget(titre);
    merci = texte(StyleDeTexte::callout, std::nullopt, true);
    merci->setAlignment(Qt::AlignHCenter);
    entete->addWidget(merci);
    colonne->addLayout(entete);

    // Offered-credits notice.
    auto* placeDeLAvis = new QVBoxLayout;
    placeDeLAvis->setContentsMargins(28, 0, 28, 18);
    avis_ = new FondDeLAvis;
    // What is left of the 480 between the two side margins of 28: 424.
    avis_->setFixedWidth(largeur - 56);
    auto* rangee = new QHBoxLayout(avis_);
    rangee->setContentsMargins(14, 14, 14, 14);
    rangee->setSpacing(12);
    auto* cadeau = new VueDeSymbole(u"gift.fill"_s, police(StyleDeTexte::title2),
        [](const QWidget* w) { return Palette::couleur(CouleurDePalette::accent, w); });
    rangee->addWidget(cadeau, 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(6);
    phrase = texte(StyleDeTexte::callout, QFont::DemiBold, false);
    textes->addWidget(phrase);
    explication = texte(StyleDeTexte::caption, std::nullopt, true);
    textes->addWidget(explication);
    textes->addSpacing(2);
    compte_ = new QPushButton;
    compte_->setFont(police(StyleDeTexte::callout));
    // Push buttons in a QDialog are auto-default, so this one would take the Return key from the
    // default button whenever it had the focus.
    compte_->setAutoDefault(false);
    textes->addWidget(compte_, 0, Qt::AlignLeft);
    rangee->addLayout(textes, 1);
    placeDeLAvis->addWidget(avis_);
    colonne->addLayout(placeDeLAvis);

    // Choices.
    auto* choix = new QVBoxLayout;
    choix->setSpacing(16);
    choix->setContentsMargins(28, 0, 28, 0);
    auto* blocLangue = new QVBoxLayout;
    blocLangue->setSpacing(6);
    titreDesLangues = texte(StyleDeTexte::callout, QFont::DemiBold, false);
    blocLangue->addWidget(titreDesLangues);
    auto* rangeeLangues = new QHBoxLayout;
    // Ids 0 to 4 are cast to LangueInterface and back, so this count must cover each value the
    // setting can hold: button() gives null for an unknown id, and the observation below uses its
    // result directly.
    langues_ = segments(this, rangeeLangues, 5);
    // Set once here and not in retraduire(), because these names stay the same in each interface
    // language.
    for (int i = 0; i < 5; ++i)
        langues_->button(i)->setText(Langues::nomPropre(LangueInterface(i)));
    blocLangue->addLayout(rangeeLangues);
    choix->addLayout(blocLangue);
    auto* blocTheme = new QVBoxLayout;
    blocTheme->setSpacing(6);
    titreDuTheme = texte(StyleDeTexte::callout, QFont::DemiBold, false);
    blocTheme->addWidget(titreDuTheme);
    auto* rangeeThemes = new QHBoxLayout;
    themes_ = segments(this, rangeeThemes, int(std::size(themesProposes)));
    blocTheme->addLayout(rangeeThemes);
    choix->addLayout(blocTheme);
    note = texte(StyleDeTexte::caption, std::nullopt, true);
    choix->addWidget(note);
    colonne->addLayout(choix);
    colonne->addSpacing(20);

    colonne->addWidget(new Trait);

    auto* boutons = new QHBoxLayout;
    boutons->setContentsMargins(16, 16, 16, 16);
    boutons->addStretch(1);
    commencer_ = new QPushButton;
    commencer_->setDefault(true);
    boutons->addWidget(commencer_);
    colonne->addLayout(boutons);
    suivreLApparence(this, [this] { rendreProeminent(commencer_, this); });

    // The lambda owns the callback, which therefore lives as long as the connection.
    connect(compte_, &QPushButton::clicked, this, [onCompte = std::move(onCompte)] {
        if (onCompte)
            onCompte();
    });
    connect(commencer_, &QPushButton::clicked, this, [onFermer = std::move(onFermer)] {
        if (onFermer)
            onFermer();
    });
    // idClicked is emitted for a click but not for setChecked(), so when the observation below
    // checks a button nothing is written back to the settings.
    connect(langues_, &QButtonGroup::idClicked, this,
        [this](int id) { this->settings.setLangueInterface(LangueInterface(id)); });
    // The id picks the row of themesProposes: a click on button 1 stores "light".
    connect(themes_, &QButtonGroup::idClicked, this,
        [this](int id) { this->settings.setAppearance(QString::fromUtf16(themesProposes[id].valeur)); });

    // The pickers follow the settings; the texts the interface language.
    suivreEnContinu(this, [this] {
        // Checking one button unchecks the former one through the exclusive group.
        langues_->button(int(this->settings.langueInterface()))->setChecked(true);
        retraduire();
    });
    suivreEnContinu(this, [this] {
        const QString apparence = this->settings.appearance();
        // "dark" checks button 2. A stored value that is not in the table matches no row and
        // leaves the buttons as they were.
        for (int i = 0; i < int(std::size(themesProposes)); ++i) {
            if (QString::fromUtf16(themesProposes[i].valeur) == apparence)
                themes_->button(i)->setChecked(true);
        }
    });
    suivreLAvis();
}

FenetreDeBienvenue::~FenetreDeBienvenue() = default;

// Sets the texts that do not depend on the account. The credits phrase is left to suivreLAvis(),
// which knows the number.
void FenetreDeBienvenue::retraduire()
{
    titre->setText(traduire(u"Bienvenue dans Pictavo"_s));
    merci->setText(traduire(u"Merci d'avoir installé l'application."_s));
    explication->setText(
        traduire(u"Ils arrivent sur votre solde dès que vous créez votre compte : votre adresse "
                 u"électronique, puis un code reçu par courriel. Une photo analysée coûte un crédit."_s));
    compte_->setText(traduire(u"Créer mon compte"_s));
    titreDesLangues->setText(traduire(u"Langue de l'interface"_s));
    titreDuTheme->setText(traduire(u"Thème"_s));
    // Starts from the French title of the table each time, not from the button's current text, so
    // repeated language changes do not build on one another.
    for (int i = 0; i < int(std::size(themesProposes)); ++i)
        themes_->button(i)->setText(traduire(QString::fromUtf16(themesProposes[i].titre)));
    note->setText(traduire(u"Vous pourrez changer l'un et l'autre dans Réglages → Interface."_s));
    commencer_->setText(traduire(u"Commencer"_s));
}

// suivreEnContinu() is given no list of what to follow; the values read inside the closure are
// what the notice depends on.
void FenetreDeBienvenue::suivreLAvis()
{
    suivreEnContinu(this, [this] {
        (void)settings.langueInterface(); // the plural rule and the texts
        // Read before the test rather than inside it, where && would skip the read for a signed-in
        // user.
        const auto offerts = compte.creditsOfferts();
        // An unknown offer, an offer of 0 or a signed-in account hides the notice. The test of
        // offerts must come before its dereference.
        const bool montrer = !compte.isSignedIn() && offerts && *offerts >= 1;
        avis_->setVisible(montrer);
        if (montrer) {
            // In French, 1 takes the first form and 3 the second.
            phrase->setText(
                formaterSelonLeNombre(*offerts, u"%d crédit vous est offert"_s, u"%d crédits vous sont offerts"_s));
        }
    });
}

void FenetreDeBienvenue::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    // The optional stays filled once a read has started, even if that read brought nothing, so
    // showing the window again does not start another.
    if (chargementDeLOffre || compte.creditsOfferts())
        return;
    // The coroutine captures the account and not the window, so it touches no member of this
    // object while it waits.
    PVAccount* cible = &compte;
    chargementDeLOffre.emplace([cible](std::stop_token arret) -> QCoro::Task<void> {
        // The stop token is passed on, so a stop request can reach the read itself. Nothing is
        // returned here: suivreLAvis() reads the offer from the account.
        QCoro::Task<void> lecture = cible->actualiserOffre(std::move(arret));
        co_await std::move(lecture);
    });
}

void FenetreDeBienvenue::paintEvent(QPaintEvent* evenement)
{
    // The background goes under the child widgets, which paint after their parent. The temporary
    // painter ends with the statement, before the base handler runs.
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
    QDialog::paintEvent(evenement);
}
