// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ColonneDeGauche.h"

#include "Models/Calculs/LibraryStats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/DelegueDeLaColonne.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"
#include "Views/Kit/Tags/CouleursDeTag.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Observation/SuiviContinu.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 12 × 12 dot of a colour item.
QIcon pastilleDeCouleur(CouleurDeTag couleurDeTag)
{
    QPixmap image(24, 24);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur(couleurDeTag));
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(image);
}

// The + of the "Tags" header: a button of its own over the header's row, so that it has its tooltip
// and its name for assistive technologies ("Nouveau tag"), apart from the header's "Replier".
class PlusDesTags final : public QAbstractButton {
public:
    explicit PlusDesTags(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(u"plusDesTags"_s);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        traduireLesTextes();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect symbole = rect().adjusted(2, 2, -2, -2);
        p.drawPixmap(symbole,
            Symboles::teinte(u"plus"_s, symbole.width(), Palette::texteSecondaire(palette()), devicePixelRatioF()));
    }
    void changeEvent(QEvent* evenement) override
    {
        if (evenement->type() == QEvent::LanguageChange)
            traduireLesTextes();
        QAbstractButton::changeEvent(evenement);
    }

private:
    void traduireLesTextes()
    {
        const QString nom = traduire(u"Nouveau tag"_s);
        setToolTip(nom);
        setAccessibleName(nom);
    }
};

} // namespace

// The list of the column: clicks, context menus and drops of photos on tag rows.
class VueDeLaColonne final : public QListView {
public:
    explicit VueDeLaColonne(ColonneDeGauche& colonne) : QListView(&colonne), colonne(colonne)
    {
        setFrameShape(QFrame::NoFrame);
        setMouseTracking(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
        setUniformItemSizes(false);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDropIndicatorShown(false);
        setDragDropMode(QAbstractItemView::DropOnly);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        plus_ = new PlusDesTags(viewport());
        plus_->hide();
        QObject::connect(plus_, &QAbstractButton::clicked, &colonne, &ColonneDeGauche::demanderNouveauTag);
    }

protected:
    // The + follows the row of the unfolded "Tags" header through layouts and scrolls.
    void updateGeometries() override
    {
        QListView::updateGeometries();
        placerLePlus();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QListView::scrollContentsBy(dx, dy);
        placerLePlus();
    }
    void dataChanged(const QModelIndex& debut, const QModelIndex& fin, const QList<int>& roles) override
    {
        QListView::dataChanged(debut, fin, roles);
        placerLePlus();
    }

    void mousePressEvent(QMouseEvent* evenement) override { evenement->accept(); }
    void mouseReleaseEvent(QMouseEvent* evenement) override
    {
        if (evenement->button() == Qt::LeftButton)
            colonne.cliquer(evenement->position().toPoint());
        evenement->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* evenement) override { evenement->accept(); }
    void contextMenuEvent(QContextMenuEvent* evenement) override { colonne.montrerMenu(evenement->pos()); }

    void dragEnterEvent(QDragEnterEvent* evenement) override
    {
        if (evenement->mimeData()->hasText()) {
            evenement->acceptProposedAction();
            suivre(*evenement);
        } else {
            evenement->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* evenement) override
    {
        const std::optional<QString> tag = tagSous(evenement->position().toPoint());
        suivre(*evenement);
        if (tag && evenement->mimeData()->hasText() && (evenement->possibleActions() & Qt::CopyAction)) {
            evenement->setDropAction(Qt::CopyAction);
            evenement->accept();
        } else {
            evenement->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (survole)
            colonne.survolerTag(*survole, false, QDropEvent({}, {}, nullptr, {}, {}));
        survole.reset();
    }
    void dropEvent(QDropEvent* evenement) override
    {
        const std::optional<QString> tag = tagSous(evenement->position().toPoint());
        if (survole)
            colonne.survolerTag(*survole, false, *evenement);
        survole.reset();
        if (tag && (evenement->possibleActions() & Qt::CopyAction) && colonne.deposerSurTag(*tag, *evenement)) {
            evenement->setDropAction(Qt::CopyAction);
            evenement->accept();
        } else {
            evenement->ignore();
        }
    }

private:
    std::optional<QString> tagSous(const QPoint& position) const
    {
        const QModelIndex index = indexAt(position);
        if (!(model()->flags(index) & Qt::ItemIsDropEnabled))
            return std::nullopt;
        return colonne.modele().entrees().value(index.row()).filtre.nom;
    }

    void suivre(const QDropEvent& evenement)
    {
        const std::optional<QString> tag = tagSous(evenement.position().toPoint());
        if (survole && survole != tag)
            colonne.survolerTag(*survole, false, evenement);
        survole = tag;
        if (tag)
            colonne.survolerTag(*tag, true, evenement);
    }

    void placerLePlus()
    {
        // The set-up of the list lays it out before the button exists.
        if (plus_ == nullptr)
            return;
        for (int i = 0; model() != nullptr && i < model()->rowCount(); ++i) {
            const QModelIndex index = model()->index(i, 0);
            if (index.data(ModeleDeLaColonne::roleAvecPlus).toBool()) {
                plus_->setGeometry(DelegueDeLaColonne::rectDuPlus(visualRect(index)));
                plus_->show();
                return;
            }
        }
        plus_->hide();
    }

    ColonneDeGauche& colonne;
    std::optional<QString> survole;
    PlusDesTags* plus_ = nullptr;
};

ColonneDeGauche::ColonneDeGauche(MemoListes& memo, ListeDesEtiquettes& liste, UserDefaults& defauts, QWidget* parent)
    : QWidget(parent), memo(memo), liste(liste), defauts(defauts),
      glisserDeLaGrille([](const QDropEvent&) { return DepartDuGlisser::glissementInterneRecent(Horloge::systeme()); })
{
    replis_.avancement = defauts.boolean(ReplisDeLaColonne::cleAvancement).value_or(false);
    replis_.aCompleter = defauts.boolean(ReplisDeLaColonne::cleACompleter).value_or(false);
    replis_.tags = defauts.boolean(ReplisDeLaColonne::cleTags).value_or(false);
    replis_.lots = defauts.boolean(ReplisDeLaColonne::cleLots).value_or(false);

    modele_ = new ModeleDeLaColonne(liste, this);
    vue_ = new VueDeLaColonne(*this);
    vue_->setModel(modele_);
    vue_->setItemDelegate(new DelegueDeLaColonne(vue_));
    vue_->setSpacing(0);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    auto* cadre = new QVBoxLayout;
    cadre->setContentsMargins(8, 10, 8, 10);
    cadre->addWidget(vue_);
    disposition->addLayout(cadre, 1);

    auto* pied = new QVBoxLayout;
    pied->setContentsMargins(0, 0, 0, 10);
    pied->setSpacing(0);
    solde_ = new SoldeDeCredits(
        0, [this] { ouvrirReglagesDuCompte(); }, this);
    solde_->hide();
    pied->addWidget(solde_, 0, Qt::AlignHCenter);
    pied->addSpacing(4);
    placeDeLAide_ = new QWidget(this);
    (new QVBoxLayout(placeDeLAide_))->setContentsMargins(0, 0, 0, 0);
    placeDesLiens_ = new QWidget(this);
    (new QVBoxLayout(placeDesLiens_))->setContentsMargins(0, 0, 0, 0);
    // The help button and the links take the column's width and centre their content.
    pied->addWidget(placeDeLAide_);
    pied->addWidget(placeDesLiens_);
    disposition->addLayout(pied);

    suivreEnContinu(this, [this] { reconstruire(); });
}

ColonneDeGauche::~ColonneDeGauche() = default;

void ColonneDeGauche::reconstruire()
{
    const LibraryStats stats = memo.statistiques();
    const QHash<QString, qint64> comptes = memo.comptesDesTags();
    const QStringList noms = liste.noms();
    const QHash<QString, CouleurDeTag> couleurs = liste.couleurs();
    modele_->setEntrees(rubriquesDeLaColonne(stats, comptes, noms, replis_));
    if (couleurs != couleursVues) {
        couleursVues = couleurs;
        modele_->couleursChangees();
    }
    modele_->setFiltre(filtre_);
}

void ColonneDeGauche::setFiltre(const std::optional<LibraryFilter>& filtre)
{
    filtre_ = filtre;
    modele_->setFiltre(filtre);
}

void ColonneDeGauche::setCredits(std::optional<int> credits)
{
    if (credits)
        solde_->setCredits(*credits);
    solde_->setVisible(credits.has_value());
}

void ColonneDeGauche::setOuvrirUneFenetre(OuvrirUneFenetre ouvrir)
{
    ouvrirUneFenetre = std::move(ouvrir);
}

void ColonneDeGauche::setGlisserDeLaGrille(GlisserDeLaGrille glisser)
{
    glisserDeLaGrille = std::move(glisser);
}

void ColonneDeGauche::choisirFiltre(const LibraryFilter& filtre)
{
    if (filtre == filtre_.value_or(LibraryFilter::all()))
        return;
    terminerLaSaisie();
    Q_EMIT NotificationsPictavo::centre().pictavoAvantChangementDeRubrique();
    setFiltre(filtre);
    Q_EMIT filtreChoisi(filtre);
}

void ColonneDeGauche::basculer(const QString& rubrique)
{
    const std::pair<bool*, QString> cibles[] = {
        {&replis_.avancement, ReplisDeLaColonne::cleAvancement},
        {&replis_.aCompleter, ReplisDeLaColonne::cleACompleter},
        {&replis_.tags, ReplisDeLaColonne::cleTags},
        {&replis_.lots, ReplisDeLaColonne::cleLots},
    };
    const QString titres[] = {u"Avancement"_s, u"À vérifier"_s, u"Tags"_s, u"Dossiers importés"_s};
    for (int i = 0; i < 4; ++i) {
        if (titres[i] == rubrique) {
            *cibles[i].first = !*cibles[i].first;
            defauts.set(cibles[i].second, *cibles[i].first);
            reconstruire();
            return;
        }
    }
}

void ColonneDeGauche::demanderNouveauTag()
{
    Q_EMIT dialogueDemande(DialogueTag::creer());
}

void ColonneDeGauche::ouvrirReglagesDuCompte()
{
    AppSettings::shared().setOngletReglagesDemande(0);
    if (ouvrirUneFenetre)
        ouvrirReglages(ouvrirUneFenetre);
}

QMenu* ColonneDeGauche::menuDeLigne(const LibraryFilter& filtre, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (filtre.cas == LibraryFilter::Cas::etiquette) {
        const QString tag = filtre.nom;
        menu->addAction(
            traduire(u"Renommer le tag…"_s), this, [this, tag] { Q_EMIT dialogueDemande(DialogueTag::renommer(tag)); });
        QMenu* couleurs = menu->addMenu(traduire(u"Couleur"_s));
        const std::optional<CouleurDeTag> actuelle = liste.couleur(tag);
        QAction* aucune = couleurs->addAction(
            traduire(u"Aucune couleur"_s), this, [this, tag] { liste.definirCouleur(std::nullopt, tag); });
        aucune->setEnabled(actuelle.has_value());
        couleurs->addSeparator();
        for (const CouleurDeTag c : Vocabulaire<CouleurDeTag>::cas) {
            QAction* action = couleurs->addAction(
                pastilleDeCouleur(c), libelle(c), this, [this, tag, c] { liste.definirCouleur(c, tag); });
            action->setEnabled(actuelle != c);
        }
        menu->addSeparator();
        menu->addAction(formaterTraduit(u"Supprimer le tag « %@ »"_s, {tag}), this,
            [this, tag] { Q_EMIT dialogueDemande(DialogueTag::supprimer(tag)); });
    } else if (filtre.cas == LibraryFilter::Cas::batch) {
        const QString lot = filtre.nom;
        menu->addAction(traduire(u"Renommer le lot…"_s), this,
            [this, lot] { Q_EMIT renommageDuLotDemande(lot, nomAfficheDuLot(lot)); });
        menu->addSeparator();
        menu->addAction(formaterTraduit(u"Retirer le lot « %@ » de la bibliothèque"_s, {nomAfficheDuLot(lot)}), this,
            [this, lot] { Q_EMIT retraitDuLotDemande(lot); });
    }
    return menu;
}

void ColonneDeGauche::survolerTag(const QString& tag, bool cible, const QDropEvent& evenement)
{
    if (cible && glisserDeLaGrille && glisserDeLaGrille(evenement))
        changerTagSurvole(tag);
    else if (tagSurvole_ == tag)
        changerTagSurvole(std::nullopt);
}

bool ColonneDeGauche::deposerSurTag(const QString& tag, const QDropEvent& evenement)
{
    const QMimeData* donnees = evenement.mimeData();
    if (donnees == nullptr || !donnees->hasText() || !glisserDeLaGrille || !glisserDeLaGrille(evenement))
        return false;
    const std::optional<QList<QUuid>> photos = decoderPhotosGlissees(donnees->text());
    if (!photos)
        return false;
    Q_EMIT photosDeposeesSurTag(*photos, tag);
    return true;
}

void ColonneDeGauche::changerTagSurvole(const std::optional<QString>& tag)
{
    tagSurvole_ = tag;
    modele_->setTagSurvole(tag);
}

void ColonneDeGauche::cliquer(const QPoint& position)
{
    const QModelIndex index = vue_->indexAt(position);
    if (!index.isValid())
        return;
    const EntreeDeColonne entree = modele_->entrees().value(index.row());
    switch (entree.genre) {
    case EntreeDeColonne::Genre::ligne: choisirFiltre(entree.filtre); break;
    case EntreeDeColonne::Genre::enTete:
        if (index.data(ModeleDeLaColonne::roleAvecPlus).toBool()
            && DelegueDeLaColonne::rectDuPlus(vue_->visualRect(index)).contains(position))
            demanderNouveauTag();
        else
            basculer(entree.rubrique);
        break;
    case EntreeDeColonne::Genre::indication: break;
    }
}

void ColonneDeGauche::montrerMenu(const QPoint& position)
{
    const QModelIndex index = vue_->indexAt(position);
    if (!index.isValid())
        return;
    const EntreeDeColonne entree = modele_->entrees().value(index.row());
    if (entree.genre != EntreeDeColonne::Genre::ligne)
        return;
    QMenu* menu = menuDeLigne(entree.filtre, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty())
        menu->popup(vue_->viewport()->mapToGlobal(position));
    else
        menu->deleteLater();
}
