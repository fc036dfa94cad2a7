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
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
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

// The section whose header folds the row of `filtre` away; none for "Toutes les photos".
QString rubriqueDe(const LibraryFilter& filtre)
{
    switch (filtre.cas) {
    case LibraryFilter::Cas::all: return {};
    case LibraryFilter::Cas::status: return u"Avancement"_s;
    case LibraryFilter::Cas::etiquette: return u"Tags"_s;
    case LibraryFilter::Cas::batch: return u"Dossiers importés"_s;
    case LibraryFilter::Cas::missingLocation:
    case LibraryFilter::Cas::missingDate:
    case LibraryFilter::Cas::missingFile:
    case LibraryFilter::Cas::visageIdentifiable:
    case LibraryFilter::Cas::plaqueIdentifiable: return u"À vérifier"_s;
    }
    return {};
}

// Whether the keyboard stops on the line: a row or a header, as the pointer can choose them; the
// hint in place of the tags is no place of its own.
bool arret(const EntreeDeColonne& entree)
{
    return entree.genre != EntreeDeColonne::Genre::indication;
}

// The stop nearest to `ligne` going `pas` lines at a time (-1 up, +1 down), `ligne` itself when
// it is one; -1 when there is none that way.
int arretDepuis(const QList<EntreeDeColonne>& entrees, int ligne, int pas)
{
    for (int i = ligne; i >= 0 && i < entrees.size(); i += pas)
        if (arret(entrees.at(i)))
            return i;
    return -1;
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

// The list of the column: clicks, context menus, drops of photos on tag rows, and the keyboard
// once Tab has brought it there (ColonneDeGauche::toucheDuClavier).
class VueDeLaColonne final : public QListView {
public:
    explicit VueDeLaColonne(ColonneDeGauche& colonne) : QListView(&colonne), colonne(colonne)
    {
        setFrameShape(QFrame::NoFrame);
        setMouseTracking(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        // One place for Tab, as the desktop's side bars are; a click leaves the focus where it was
        // (on the grid, whose keys the user goes on using). The arrows move among the lines and
        // keep the current line in view themselves.
        setFocusPolicy(Qt::TabFocus);
        setAutoScroll(false);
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
    void contextMenuEvent(QContextMenuEvent* evenement) override
    {
        // The menu key: the menu of the line the keyboard is on.
        if (evenement->reason() == QContextMenuEvent::Keyboard)
            colonne.montrerMenuAuClavier();
        else
            colonne.montrerMenu(evenement->pos());
        evenement->accept();
    }

    void focusInEvent(QFocusEvent* evenement) override
    {
        // Tab comes in on the chosen filter's line.
        if (evenement->reason() == Qt::TabFocusReason || evenement->reason() == Qt::BacktabFocusReason
            || !currentIndex().isValid())
            colonne.placerLeCurseurSurLeFiltre(true);
        QListView::focusInEvent(evenement);
    }

    void keyPressEvent(QKeyEvent* evenement) override
    {
        if (!colonne.toucheDuClavier(*evenement))
            QWidget::keyPressEvent(evenement);
    }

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
    const bool autre = filtre.value_or(LibraryFilter::all()) != filtre_.value_or(LibraryFilter::all());
    filtre_ = filtre;
    modele_->setFiltre(filtre);
    // The keyboard's line follows a filter chosen otherwise (a click), not a mere refresh.
    if (autre)
        placerLeCurseurSurLeFiltre(false);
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
    montrerMenuDe(vue_->indexAt(position), position);
}

void ColonneDeGauche::montrerMenuAuClavier()
{
    // Under the line's start, as the desktop places a menu the keyboard asks for.
    const QModelIndex index = vue_->currentIndex();
    vue_->scrollTo(index);
    const QRect ligne = vue_->visualRect(index);
    montrerMenuDe(index, QPoint(ligne.left() + 8, ligne.bottom()));
}

void ColonneDeGauche::montrerMenuDe(const QModelIndex& index, const QPoint& position)
{
    if (!index.isValid())
        return;
    const EntreeDeColonne entree = modele_->entrees().value(index.row());
    QMenu* menu = nullptr;
    switch (entree.genre) {
    case EntreeDeColonne::Genre::ligne: menu = menuDeLigne(entree.filtre, this); break;
    case EntreeDeColonne::Genre::enTete: menu = menuDeRubrique(entree.rubrique, this); break;
    case EntreeDeColonne::Genre::indication: return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty())
        menu->popup(vue_->viewport()->mapToGlobal(position));
    else
        menu->deleteLater();
}

QMenu* ColonneDeGauche::menuDeRubrique(const QString& rubrique, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The + of the tags, for the keyboard (the menu key on the header) as for the pointer.
    if (rubrique == u"Tags")
        menu->addAction(traduire(u"Nouveau tag…"_s), this, &ColonneDeGauche::demanderNouveauTag);
    return menu;
}

void ColonneDeGauche::placerLeCurseurSurLeFiltre(bool montrer)
{
    const QList<EntreeDeColonne>& entrees = modele_->entrees();
    const LibraryFilter filtre = filtre_.value_or(LibraryFilter::all());
    int ligne = modele_->ligneDe(filtre);
    // In a folded section: its header.
    for (int i = 0; ligne < 0 && i < entrees.size(); ++i)
        if (entrees.at(i).genre == EntreeDeColonne::Genre::enTete && entrees.at(i).rubrique == rubriqueDe(filtre))
            ligne = i;
    if (ligne < 0)
        ligne = arretDepuis(entrees, 0, 1);
    if (ligne < 0)
        return;
    const QModelIndex index = modele_->index(ligne);
    vue_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (montrer)
        vue_->scrollTo(index);
}

void ColonneDeGauche::allerA(int ligne)
{
    if (ligne < 0)
        return;
    const QModelIndex index = modele_->index(ligne);
    vue_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    vue_->scrollTo(index);
    // The row reached becomes the filter, as its click makes it.
    const EntreeDeColonne entree = modele_->entrees().value(ligne);
    if (entree.genre == EntreeDeColonne::Genre::ligne)
        choisirFiltre(entree.filtre);
}

int ColonneDeGauche::ligneAUnePageDe(int ligne, bool versLeBas) const
{
    const QList<EntreeDeColonne>& entrees = modele_->entrees();
    const QRect ici = vue_->visualRect(modele_->index(ligne));
    const int page = vue_->viewport()->height();
    const QModelIndex la = vue_->indexAt(QPoint(ici.center().x(), ici.center().y() + (versLeBas ? page : -page)));
    const int cible = la.isValid() ? la.row() : (versLeBas ? int(entrees.size()) - 1 : 0);
    // The stop nearest to it this side of it, so as not to go past the list's end.
    const int arretTrouve = arretDepuis(entrees, cible, versLeBas ? -1 : 1);
    return arretTrouve >= 0 ? arretTrouve : ligne;
}

bool ColonneDeGauche::toucheDuClavier(const QKeyEvent& touche)
{
    const Qt::KeyboardModifiers modificateurs = touche.modifiers() & ~Qt::KeypadModifier;
    if (touche.key() == Qt::Key_F10 && modificateurs == Qt::ShiftModifier) {
        montrerMenuAuClavier();
        return true;
    }
    if (modificateurs != Qt::NoModifier)
        return false;
    const QList<EntreeDeColonne>& entrees = modele_->entrees();
    const int ici = vue_->currentIndex().row();
    if (ici < 0) {
        placerLeCurseurSurLeFiltre(true);
        return vue_->currentIndex().isValid();
    }
    const EntreeDeColonne entree = entrees.value(ici);
    const bool enTete = entree.genre == EntreeDeColonne::Genre::enTete;
    switch (touche.key()) {
    case Qt::Key_Up: allerA(arretDepuis(entrees, ici - 1, -1)); return true;
    case Qt::Key_Down: allerA(arretDepuis(entrees, ici + 1, 1)); return true;
    case Qt::Key_Home: allerA(arretDepuis(entrees, 0, 1)); return true;
    case Qt::Key_End: allerA(arretDepuis(entrees, int(entrees.size()) - 1, -1)); return true;
    case Qt::Key_PageUp: allerA(ligneAUnePageDe(ici, false)); return true;
    case Qt::Key_PageDown: allerA(ligneAUnePageDe(ici, true)); return true;
    // On a header, Left folds its section and Right unfolds it.
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!enTete)
            return false;
        if (entree.replie != (touche.key() == Qt::Key_Left))
            basculer(entree.rubrique);
        return true;
    // As a click: a header folds or unfolds, a row is chosen.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (enTete)
            basculer(entree.rubrique);
        else if (entree.genre == EntreeDeColonne::Genre::ligne)
            choisirFiltre(entree.filtre);
        return true;
    default: return false;
    }
}
