// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/RenameSheet.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Sheets/Travaux/ChampNombre.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/PlanDeRenommage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The box of the preview rows: card fill and a 1-point card line, radius 7.
class BoiteDeLignes : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Both colours are looked up at each paint, so nothing has to be stored or refreshed when the
    // appearance changes.
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        QPainterPath chemin;
        // The half-point inset keeps the whole line inside the widget: in a box 100 wide the path
        // runs from 0.5 to 99.5, and its 1-wide pen covers 0 to 100 instead of being cut at the
        // edges.
        chemin.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        peintre.fillPath(chemin, Palette::couleur(CouleurDePalette::fondDeControle, this));
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
        peintre.drawPath(chemin);
    }
};

QLabel* nomDeFichier(const QString& texte, Teinte teinte, QWidget* parent)
{
    QFont f = police(StyleDeTexte::caption);
    f.setFamily(u"monospace"_s);
    // The hint lets Qt pick another fixed-width font where the family name finds none.
    f.setStyleHint(QFont::Monospace);
    auto* libelle = new QLabel(parent);
    // Left to itself, QLabel guesses the format, and a file name holding tags could be laid out as
    // rich text.
    libelle->setTextFormat(Qt::PlainText);
    libelle->setFont(f);
    libelle->setText(nomDeFichierAffiche(texte));
    teinter(libelle, teinte);
    return libelle;
}

} // namespace

// Builds the widgets once; planifier then fills them. The disk access is kept by reference, so the
// object given must outlive the sheet. In this body `photos` names the parameter, already moved
// from: code that needs the list here must go through `this->photos`.
RenameSheet::RenameSheet(QList<std::shared_ptr<Photo>> photos, const AccesAuDisque& disque, QWidget* parent)
    : FeuilleDeTravail(parent), photos(std::move(photos)), disque(disque)
{
    setFixedSize(PlaceDansLEcran::pour(this, taille));
    const Cadre cadre = construireCadre();
    titre_ = cadre.titre;
    cadre.note->setText(traduire(
        u"Les fichiers sont renommés sur le disque. Les RAW, leurs jumeaux JPEG et leurs fichiers .xmp restent liés."_s));
    QWidget* contenu = cadre.defilement->widget();

    auto* champs = new QHBoxLayout;
    champs->setSpacing(10);
    nom_ = new QLineEdit;
    StyleDeChamp::appliquer(nom_, 6);
    depart_ = new ChampNombre(1, 0, 99999);
    chiffres_ = new ChampNombre(3, 1, 6);
    champs->addWidget(
        new LabeledField(traduire(u"Nom"_s), nom_, std::nullopt, std::nullopt, contenu), 1, Qt::AlignBottom);
    champs->addWidget(
        new LabeledField(traduire(u"À partir de"_s), depart_, std::nullopt, std::nullopt, contenu), 0, Qt::AlignBottom);
    champs->addWidget(
        new LabeledField(traduire(u"Chiffres"_s), chiffres_, std::nullopt, std::nullopt, contenu), 0, Qt::AlignBottom);
    cadre.colonne->addLayout(champs);

    auto* apercu = new QVBoxLayout;
    apercu->setSpacing(6);
    apercu->addWidget(nouveauLibelle(traduire(u"Aperçu"_s), StyleDeTexte::callout, QFont::DemiBold, contenu));
    auto* ordre
        = nouveauLibelle(traduire(u"Dans l'ordre de prise de vue."_s), StyleDeTexte::caption2, std::nullopt, contenu);
    teinter(ordre, Teinte::secondaire);
    apercu->addWidget(ordre);
    boite_ = new BoiteDeLignes(contenu);
    lignes_ = new QVBoxLayout(boite_);
    lignes_->setContentsMargins(10, 10, 10, 10);
    lignes_->setSpacing(3);
    apercu->addWidget(boite_);
    cadre.colonne->addLayout(apercu);
    avertissement_ = new NoteASymbole(u"exclamationmark.circle"_s, StyleDeTexte::caption, Teinte::orange, contenu);
    cadre.colonne->addWidget(avertissement_);
    cadre.colonne->addStretch(1);

    total_ = nouveauLibelle({}, StyleDeTexte::caption, std::nullopt, this);
    teinter(total_, Teinte::secondaire);
    annuler_ = bouton(traduire(u"Annuler"_s));
    // Left without text: planifier writes the count in it and decides whether it is enabled.
    renommer_ = bouton({});
    cadre.barre->addWidget(total_);
    cadre.barre->addStretch(1);
    cadre.barre->addWidget(annuler_);
    cadre.barre->addWidget(renommer_);
    setBoutonParDefaut(renommer_);

    connect(annuler_, &QPushButton::clicked, this, &RenameSheet::onCancel);
    // Hands over the list made by the last planning rather than planning again, so the receiver
    // gets what the preview was built from. An empty list emits nothing.
    connect(renommer_, &QPushButton::clicked, this, [this] {
        if (!aRenommer_.isEmpty())
            Q_EMIT onApply(aRenommer_);
    });
    connect(nom_, &QLineEdit::textChanged, this, &RenameSheet::planifier);
    connect(depart_, &QSpinBox::valueChanged, this, &RenameSheet::planifier);
    connect(chiffres_, &QSpinBox::valueChanged, this, &RenameSheet::planifier);
    // Has to come last: planifier writes to the title, the rows, the warning, the total and the
    // button without testing for null.
    planifier();
}

// Replaces the whole plan, then rebuilds the preview and the texts from it, so the rows, the
// warning and the button always speak of the same projects. With 10 projects, of which 2 are
// blocked and 1 keeps the same name, the preview shows 8 rows, the warning counts 2 and the button
// counts 7.
void RenameSheet::planifier()
{
    projets_ = RenameService::apercu(photos, nom_->text(), depart_->value(), chiffres_->value(), disque);
    aRenommer_ = PlanDeRenommage::aRenommer(projets_);
    const auto bloques = PlanDeRenommage::bloques(projets_);
    const int totalFichiers = PlanDeRenommage::totalFichiers(aRenommer_);

    titre_->setText(formaterSelonLeNombre(photos.size(), u"Renommer %d photo"_s, u"Renommer %d photos"_s));

    // takeAt only detaches the item: the widget still belongs to boite_ and would stay on screen
    // if it were not deleted as well. Deleting a row deletes its labels with it. Only widgets are
    // added to lignes_, so layout() gives null here.
    while (QLayoutItem* element = lignes_->takeAt(0)) {
        delete element->widget();
        delete element->layout();
        delete element;
    }
    // The cap limits the preview alone; projets_ and aRenommer_ keep all the projects.
    for (qsizetype i = 0; i < std::min<qsizetype>(projets_.size(), lignesMontrees); ++i) {
        const RenameService::Projet& projet = projets_.at(i);
        auto* ligne = new QWidget(boite_);
        auto* rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(8);
        auto* ancien = nomDeFichier(projet.ancien, Teinte::secondaire, ligne);
        // The label exists before its text is shortened because the width must be measured with
        // its own font. Cutting in the middle keeps both the start of the name and its extension
        // in view.
        ancien->setText(ancien->fontMetrics().elidedText(nomDeFichierAffiche(projet.ancien), Qt::ElideMiddle, 180));
        // The same width in each row lines the arrows up, however short the names are.
        ancien->setFixedWidth(180);
        // lignesDeLApercu finds the labels of a row by these object names, so the two must change
        // together.
        ancien->setObjectName(u"ancien"_s);
        rangee->addWidget(ancien);
        auto* fleche = new VueDeSymbole(
            u"arrow.right"_s, police(StyleDeTexte::caption2),
            [](const QWidget* w) { return couleurDeTeinte(Teinte::tertiaire, w); }, ligne);
        rangee->addWidget(fleche);
        QLabel* nouveau = nullptr;
        // The reason takes the place of the new name. A project whose name does not change has no
        // reason and goes to the other branch, showing the same name on both sides.
        if (projet.empechement) {
            nouveau = nouveauLibelle(*projet.empechement, StyleDeTexte::caption, std::nullopt, ligne);
            teinter(nouveau, Teinte::orange);
        } else {
            nouveau = nomDeFichier(projet.nouveau, Teinte::principale, ligne);
        }
        nouveau->setObjectName(u"nouveau"_s);
        rangee->addWidget(nouveau, 1);
        // A photo that moves a single file gets no count.
        if (projet.fichiers >= 2) {
            auto* fichiers = nouveauLibelle(
                formaterTraduit(u"%d fichiers"_s, {projet.fichiers}), StyleDeTexte::caption2, std::nullopt, ligne);
            fichiers->setObjectName(u"fichiers"_s);
            teinter(fichiers, Teinte::secondaire);
            rangee->addWidget(fichiers);
        }
        lignes_->addWidget(ligne);
    }
    // With 11 projects, 8 have a row and this line counts the other 3. It is a QLabel put straight
    // into lignes_, which is how lignesDeLApercu tells it from a row.
    if (projets_.size() > lignesMontrees) {
        const qsizetype autres = projets_.size() - lignesMontrees;
        auto* resume
            = nouveauLibelle(formaterTraduit(selonLeNombre(autres, u"… et %d autre"_s, u"… et %d autres"_s), {autres}),
                StyleDeTexte::caption2, std::nullopt, boite_);
        resume->setObjectName(u"resume"_s);
        teinter(resume, Teinte::secondaire);
        lignes_->addWidget(resume);
    }

    avertissement_->setVisible(!bloques.isEmpty());
    if (!bloques.isEmpty())
        avertissement_->setTexte(
            formaterTraduit(selonLeNombre(bloques.size(), u"%d photo ne sera pas renommée — les autres le seront."_s,
                                u"%d photos ne seront pas renommées — les autres le seront."_s),
                {bloques.size()}));
    // Shown only when some photo brings further files along: 5 photos moving 5 files hide it, 5
    // photos moving 8 files show it.
    total_->setVisible(totalFichiers > aRenommer_.size());
    total_->setText(formaterTraduit(u"%d fichiers au total, jumeaux et .xmp compris."_s, {totalFichiers}));
    renommer_->setText(formaterSelonLeNombre(aRenommer_.size(), u"Renommer %d photo"_s, u"Renommer %d photos"_s));
    renommer_->setEnabled(!aRenommer_.isEmpty());
}

// Reads the texts back from the widgets instead of from projets_, so old names come out shortened
// where the preview shortens them, and a blocked photo gives its reason after the arrow.
QStringList RenameSheet::lignesDeLApercu() const
{
    QStringList textes;
    for (int i = 0; i < lignes_->count(); ++i) {
        QWidget* w = lignes_->itemAt(i)->widget();
        if (w == nullptr)
            continue;
        // Rows are plain QWidgets, so the cast succeeds for the summary alone.
        if (auto* resume = qobject_cast<QLabel*>(w)) {
            textes.append(resume->text());
            continue;
        }
        // Both labels are used without a null test: planifier must give each row an "ancien" and a
        // "nouveau". The label "fichiers" is optional and is tested.
        QString texte
            = w->findChild<QLabel*>(u"ancien"_s)->text() + u" → "_s + w->findChild<QLabel*>(u"nouveau"_s)->text();
        if (auto* fichiers = w->findChild<QLabel*>(u"fichiers"_s))
            texte += u" ["_s + fichiers->text() + u']';
        textes.append(texte);
    }
    return textes;
}

// Emits the same signal as the button "Annuler"; closing the sheet is left to the receiver.
void RenameSheet::annuler()
{
    Q_EMIT onCancel();
}
