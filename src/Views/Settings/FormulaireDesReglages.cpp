// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/FormulaireDesReglages.h"

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The card behind the rows of a section.
class CarteDeSection : public QWidget {
public:
    explicit CarteDeSection(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        // Half a point in on each side, the one-point border stays whole inside the widget and
        // falls on pixel boundaries.
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forme;
        forme.addRoundedRect(cadre, rayon, rayon);
        peintre.fillPath(forme, Palette::couleur(CouleurDePalette::fond, this));
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
        peintre.drawPath(forme);
    }

private:
    static constexpr qreal rayon = 8;
};

} // namespace

// Key of the dynamic property that texteDAide sets and colorerLesTextesSecondaires looks for. The
// pointer is const, so it is visible to other sources only thanks to the extern declaration in the
// header.
const char* const proprieteSecondaire = "pictavoTexteSecondaire";

// Stacks a scroll area over the painted page and keeps the column inside it, which ajouter then
// fills and terminer closes.
PageDeReglages::PageDeReglages(QWidget* parent) : QWidget(parent)
{
    auto* defilement = new QScrollArea(this);
    defilement->setFrameShape(QFrame::NoFrame);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    defilement->setFocusPolicy(Qt::NoFocus);
    // The content follows the width of the viewport, which lets help texts wrap to the window; the
    // horizontal bar can then stay off.
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page paints the surface: the scroll area and its content stay transparent.
    defilement->setAutoFillBackground(false);
    defilement->viewport()->setAutoFillBackground(false);
    auto* contenu = new QWidget;
    colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(20);
    defilement->setWidget(contenu);
    // setWidget makes the content fill its background: the page's surface shows through instead.
    contenu->setAutoFillBackground(false);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(defilement);
    // Sections come after this constructor, so a pass made now would find no label; terminer makes
    // its own pass for that reason.
    suivreLApparence(this, [this] { colorerLesTextesSecondaires(); });
}

void PageDeReglages::colorerLesTextesSecondaires()
{
    const QColor secondaire = Palette::texteSecondaire(palette());
    // The tree is searched at each pass, so no list of labels has to be kept up to date. A label
    // without the property yields an invalid QVariant, false as a bool, and keeps its colour.
    for (QLabel* libelle : findChildren<QLabel*>())
        if (libelle->property(proprieteSecondaire).toBool())
            colorerLeTexte(libelle, secondaire);
}

void PageDeReglages::ajouter(QWidget* section)
{
    // The layout reparents the section to the scrolled content, so the page owns it from here on.
    colonne->addWidget(section);
}

void PageDeReglages::terminer()
{
    // Takes up the height left over. It must be the last item: a section added afterwards would be
    // pushed below the empty room.
    colonne->addStretch(1);
    colorerLesTextesSecondaires();
}

void PageDeReglages::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}

// The title and the card start without a parent and are adopted by the outer column. Rows go into
// the card's own layout, lignes, which is why a footer added to the outer one lands under the
// card.
SectionDeReglages::SectionDeReglages(const QString& titre, QWidget* parent)
    : QWidget(parent), titre_(nouveauLibelle(titre, StyleDeTexte::headline)), carte(new CarteDeSection)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    colonne->addWidget(titre_);
    lignes = new QVBoxLayout(carte);
    lignes->setContentsMargins(12, 12, 12, 12);
    lignes->setSpacing(10);
    colonne->addWidget(carte);
}

void SectionDeReglages::ajouter(QWidget* ligne)
{
    lignes->addWidget(ligne);
}

void SectionDeReglages::setPied(const QString& texte)
{
    // Created on the first call only, and later calls just replace the text. Call it before the
    // page's terminer, so that the colouring pass finds the label.
    if (pied_ == nullptr) {
        pied_ = texteDAide(texte);
        pied_->setContentsMargins(4, 0, 4, 0);
        layout()->addWidget(pied_);
    }
    pied_->setText(texte);
}

QWidget* ligneDeReglage(const QString& libelle, QWidget* valeur, Qt::Alignment alignement)
{
    auto* ligne = new QWidget;
    auto* disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    // On one line: the window is wide enough for the longest label beside its control.
    auto* titre = nouveauLibelle(libelle, StyleDeTexte::body);
    // The stretch gives the spare width to the label while the control keeps its own. Leading and
    // trailing swap sides in a right-to-left layout.
    disposition->addWidget(titre, 1, alignement | Qt::AlignLeading);
    disposition->addWidget(valeur, 0, alignement | Qt::AlignTrailing);
    return ligne;
}

QLabel* texteDAide(const QString& texte)
{
    auto* aide = nouveauLibelle(texte, StyleDeTexte::caption);
    aide->setWordWrap(true);
    // Only a mark: the colour depends on the page's palette and is applied by the page.
    aide->setProperty(proprieteSecondaire, true);
    return aide;
}
