// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/FeuilleLegale.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Aide/PagesLegales.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Sheets/Travaux/Teintes.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Shows one legal page in a dialog of fixed size, as a single formatted document. The constructor
// builds the title, the text view and the button, then gives suivreLApparence a callback that sets
// the text's background and calls remplir; the page is written by no other path. remplir clears
// the document and writes it again in the current colours. paragraphes reads the blocks back and
// undoes the line-break swap made by enUnParagraphe.
constexpr int marge = 24;
constexpr int entreLesBlocs = 18;
constexpr int sousLeTitre = 6;
constexpr int entreLesLignes = 2;

// A one-point line in the kit's border colour.
class Separateur : public QWidget {
public:
    Separateur() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
    }
};

// The text of a block: its line breaks kept within the paragraph.
QString enUnParagraphe(const QString& texte)
{
    QString copie = texte;
    // Inserting a plain newline through a text cursor would start a new block. A line separator
    // only breaks the line, so a section's text takes its top margin once and stays one entry in
    // paragraphes.
    return copie.replace(u'\n', QChar::LineSeparator);
}

} // namespace

FeuilleLegale::FeuilleLegale(PageLegale page, QWidget* parent) : QDialog(parent), page_(page)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(PagesLegales::titre(page));

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);

    auto* tete = new QHBoxLayout;
    tete->setContentsMargins(marge, marge, marge, 12);
    titre_ = nouveauLibelle(PagesLegales::titre(page), StyleDeTexte::title3, QFont::DemiBold, this);
    tete->addWidget(titre_);
    tete->addStretch(1);
    racine->addLayout(tete);
    // Created without a parent; the layout installed on the dialog hands it over to the dialog.
    racine->addWidget(new Separateur);

    texte_ = new QTextBrowser(this);
    texte_->setFrameShape(QFrame::NoFrame);
    texte_->setOpenLinks(false);
    texte_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With the bar permanently shown, the width at which the text wraps doesn't depend on the
    // page's length.
    texte_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texte_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The margin lies inside the document, so the scroll bar stays at the sheet's edge.
    texte_->document()->setDocumentMargin(marge);
    texte_->viewport()->setAutoFillBackground(false);
    racine->addWidget(texte_, 1);
    racine->addWidget(new Separateur);

    auto* pied = new QHBoxLayout;
    pied->setContentsMargins(16, 16, 16, 16);
    pied->addStretch(1);
    // It has no parent until addLayout attaches `pied` to the dialog's layout, which gives the
    // button to the dialog.
    fermer_ = new QPushButton(traduire(u"Fermer"_s));
    fermer_->setDefault(true);
    connect(fermer_, &QPushButton::clicked, this, &QDialog::accept);
    pied->addWidget(fermer_);
    racine->addLayout(pied);

    const QScreen* ecran = QGuiApplication::primaryScreen();
    setFixedSize(largeur,
        hauteurPour(ecran != nullptr ? std::optional<int>(ecran->availableGeometry().height()) : std::nullopt));
    // Comes last because the callback uses texte_. The text has to be written again at each run:
    // its colours are stored in the character formats and wouldn't follow a new palette.
    suivreLApparence(this, [this] {
        QPalette fond = texte_->palette();
        fond.setColor(QPalette::Base, fondDeFenetre(this));
        texte_->setPalette(fond);
        remplir();
    });
}

int FeuilleLegale::hauteurPour(std::optional<int> hauteurVisible)
{
    if (!hauteurVisible)
        return hauteurSansEcran;
    // A visible height of 800 gives 680; 1080 would give 960 and is held at 720.
    return std::min(*hauteurVisible - margeDeLEcran, hauteurMaximale);
}

void FeuilleLegale::remplir()
{
    QTextDocument* document = texte_->document();
    document->clear();
    QTextCursor curseur(document);

    const QColor principale = Palette::textePrincipal(palette());
    const QColor secondaire = couleurDeTeinte(Teinte::secondaire, this);
    const auto format = [](StyleDeTexte style, const QColor& couleur) {
        QTextCharFormat f;
        f.setFont(police(style));
        f.setForeground(couleur);
        return f;
    };
    const auto paragraphe = [](int avant) {
        QTextBlockFormat f;
        f.setTopMargin(avant);
        // Adds 2 points between lines on top of the font's own line height.
        f.setLineHeight(entreLesLignes, QTextBlockFormat::LineDistanceHeight);
        return f;
    };
    bool premier = true;
    const auto ajouter = [&](const QString& texte, int avant, const QTextCharFormat& lettres) {
        // A cleared document still holds one empty block. The first paragraph takes it over, since
        // inserting another would leave a blank line at the top. Its `avant` is ignored: without a
        // note, the first section title starts at 0 and not 18 points down.
        if (premier)
            curseur.setBlockFormat(paragraphe(0));
        else
            curseur.insertBlock(paragraphe(avant));
        premier = false;
        curseur.setCharFormat(lettres);
        curseur.insertText(enUnParagraphe(texte), lettres);
    };

    if (const std::optional<QString> note = PagesLegales::noteDesLangues())
        ajouter(*note, 0, format(StyleDeTexte::callout, secondaire));
    for (const PagesLegales::Section& section : PagesLegales::sections(page_)) {
        ajouter(section.titre, entreLesBlocs, format(StyleDeTexte::headline, principale));
        ajouter(section.texte, sousLeTitre, format(StyleDeTexte::callout, secondaire));
    }
    // Written after the sections, so it is the last entry in paragraphes.
    ajouter(PagesLegales::ligneDeVersion(), entreLesBlocs, format(StyleDeTexte::caption, secondaire));
    // Brings the view back to the top, also when a change of appearance rewrites the text while it
    // is being read.
    texte_->moveCursor(QTextCursor::Start);
}

QStringList FeuilleLegale::paragraphes() const
{
    QStringList liste;
    // One entry per block, with the separators turned back into newlines, so the strings match
    // those given to `ajouter`.
    for (QTextBlock bloc = texte_->document()->begin(); bloc.isValid(); bloc = bloc.next())
        liste.append(bloc.text().replace(QChar::LineSeparator, u'\n'));
    return liste;
}

void FeuilleLegale::paintEvent(QPaintEvent*)
{
    // The same colour as the text view's base, so the text area doesn't stand out from the sheet.
    QPainter(this).fillRect(rect(), fondDeFenetre(this));
}
