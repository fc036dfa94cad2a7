// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ChampsDuLot.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Texte/Caracteres.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Inspector/CategoryPicker.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/ProprietesDeLangue.h"
#include "Views/Inspector/ResumeDuLot.h"
#include "Views/Inspector/SaisieDuLot.h"
#include "Views/Kit/Base/LibelleDuKit.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "platform/Defaults/UserDefaults.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// A foldable group, drawn as the single-photo inspector's groups, and the column of its rows.
struct ChampsDuLot::Groupe {
    QString suffixe;
    GroupeInspecteur* cadre = nullptr;
    QWidget* contenu = nullptr;
    QVBoxLayout* lignes = nullptr;
};

struct ChampsDuLot::TexteLie {
    QString libelle; // French
    LabeledField* ligne = nullptr;
    ChampDeSaisie* champ = nullptr;
    LecteurDeTexte propriete = nullptr;
};

namespace {

const QString prefixe = QStringLiteral("inspecteur.groupe.");

QString valeursMultiples()
{
    return traduire(QStringLiteral("Valeurs multiples"));
}

const QList<std::pair<QString, QString>>& originesDeLImage()
{
    static const QList<std::pair<QString, QString>> choix{
        {QString(), QStringLiteral("Ne pas modifier")},
        {QStringLiteral("digitalCapture"), QStringLiteral("Prise de vue numérique")},
        {QStringLiteral("negativeFilm"), QStringLiteral("Film négatif numérisé")},
        {QStringLiteral("positiveFilm"), QStringLiteral("Diapositive numérisée")},
        {QStringLiteral("print"), QStringLiteral("Tirage numérisé")},
        {QStringLiteral("minorHumanEdits"), QStringLiteral("Retouche légère")},
        {QStringLiteral("compositeCapture"), QStringLiteral("Composite de photos")},
        {QStringLiteral("algorithmicallyEnhanced"), QStringLiteral("Améliorée par algorithme")},
        {QStringLiteral("compositeWithTrainedAlgorithmicMedia"), QStringLiteral("Composite avec une IA générative")},
        {QStringLiteral("trainedAlgorithmicMedia"), QStringLiteral("Générée par IA")},
    };
    return choix;
}

QList<ChoixDeMenu> choixDOrigine()
{
    QList<ChoixDeMenu> choix;
    for (const auto& [valeur, libelle] : originesDeLImage())
        choix.append({valeur, traduire(libelle)});
    return choix;
}

void poserInvite(ChampDeSaisie* champ, const QString& invite)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ->editeur())) {
        if (ligne->placeholderText() != invite)
            ligne->setPlaceholderText(invite);
    } else if (auto* zone = qobject_cast<QPlainTextEdit*>(champ->editeur())) {
        if (zone->placeholderText() != invite)
            zone->setPlaceholderText(invite);
    }
}

QString identite(const QString& texte)
{
    return texte;
}

} // namespace

ChampsDuLot::ChampsDuLot(
    Liaison<SaisieDuLot> saisie, UserDefaults& defaults, QString cle, std::function<void()> valider, QWidget* parent)
    : QWidget(parent), saisie(std::move(saisie)), defaults(defaults), cle(std::move(cle)), valider(std::move(valider)),
      colonne(new QVBoxLayout(this))
{
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacementDesGroupes);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    groupeDescription = ajouterGroupe(QStringLiteral("Description"), QStringLiteral(".description"), true);
    groupeDescription->cadre->setVisible(false);
    construireClassement();
    construireLieu();
    construireAutorisations();
    construireDroits();
    connect(qApp, &QApplication::focusChanged, this, &ChampsDuLot::surFocus);
    actualiser();
}

ChampsDuLot::~ChampsDuLot()
{
    qDeleteAll(groupes);
}

ChampsDuLot::Groupe* ChampsDuLot::ajouterGroupe(const QString& titre, const QString& suffixe, bool ouvertParDefaut)
{
    auto* groupe = new Groupe{suffixe};
    groupe->cadre = new GroupeInspecteur(traduire(titre), prefixe + cle + suffixe, ouvertParDefaut, defaults, this);
    groupe->contenu = new QWidget(groupe->cadre);
    groupe->lignes = new QVBoxLayout(groupe->contenu);
    groupe->lignes->setContentsMargins(0, 0, 0, 0);
    groupe->lignes->setSpacing(GroupeInspecteur::espacement);
    groupe->cadre->ajouter(groupe->contenu);
    colonne->addWidget(groupe->cadre);
    groupes.append(groupe);
    return groupe;
}

LabeledField* ChampsDuLot::ajouterTexte(QWidget* conteneur, const QString& libelle, Liaison<QString> valeur,
    LecteurDeTexte propriete, std::optional<int> lignes, std::optional<int> auPlus)
{
    auto* champ = new ChampDeSaisie(
        std::move(valeur), lignes, police(StyleDeTexte::body), identite, nullptr, std::nullopt, nullptr, std::nullopt);
    if (auPlus)
        champ->setLignesAuPlus(*auPlus);
    champ->editeur()->installEventFilter(this);
    auto* ligne = new LabeledField(libelle, champ, std::nullopt, std::nullopt, conteneur);
    textes.append(TexteLie{libelle, ligne, champ, propriete});
    return ligne;
}

namespace {

// A binding to one text field of the entry.
Liaison<QString> champDe(const Liaison<SaisieDuLot>& saisie, QString SaisieDuLot::*champ)
{
    return {[saisie, champ] { return saisie.lire().*champ; },
        [saisie, champ](const QString& valeur) {
            SaisieDuLot nouvelle = saisie.lire();
            nouvelle.*champ = valeur;
            saisie.ecrire(nouvelle);
        }};
}

} // namespace

void ChampsDuLot::construireDescription()
{
    groupeDescription->cadre->setVisible(description_.has_value());
    // The rows of the languages no longer shown go with what is typed in them; those still shown
    // keep theirs, and their place for the keyboard.
    for (auto it = blocsDeLangue.begin(); it != blocsDeLangue.end();) {
        if (description_ && description_->langues.contains(it.key())) {
            ++it;
            continue;
        }
        QWidget* bloc = it.value();
        textes.removeIf([bloc](const TexteLie& t) { return t.ligne->parentWidget() == bloc; });
        editeursDeMotsCles.remove(it.key());
        legendes.remove(it.key());
        delete bloc;
        it = blocsDeLangue.erase(it);
    }
    if (!description_) {
        delete std::exchange(lignesDeDescription, nullptr);
        return;
    }
    if (lignesDeDescription == nullptr) {
        lignesDeDescription = new QWidget(groupeDescription->contenu);
        auto* pile = new QVBoxLayout(lignesDeDescription);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(espacementDesLignes);
        auto* note = new LibelleDuKit(traduire(QStringLiteral("Les mots-clés communs sont ceux que portent toutes les "
                                                              "photos. Un mot ajouté l'est à chacune, un mot retiré "
                                                              "l'est de chacune.")),
            lignesDeDescription);
        note->setWordWrap(true);
        note->setFont(police(StyleDeTexte::caption));
        note->setForegroundRole(QPalette::PlaceholderText);
        pile->addWidget(note);
        groupeDescription->lignes->addWidget(lignesDeDescription);
    }
    auto* pile = static_cast<QVBoxLayout*>(lignesDeDescription->layout());
    for (int i = 0; i < description_->langues.size(); ++i) {
        const MetadataLanguage langue = description_->langues[i];
        QWidget* bloc = blocsDeLangue.value(langue);
        if (bloc == nullptr) {
            bloc = construireLangue(langue);
            blocsDeLangue.insert(langue, bloc);
        } else if (pile->indexOf(bloc) == i) {
            continue;
        } else {
            pile->removeWidget(bloc);
        }
        pile->insertWidget(i, bloc);
    }
}

QWidget* ChampsDuLot::construireLangue(MetadataLanguage langue)
{
    auto* bloc = new QWidget(lignesDeDescription);
    auto* pile = new QVBoxLayout(bloc);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espacementDesLignes);
    const ProprietesDeLangue& proprietes = ProprietesDeLangue::de(langue);
    const Liaison<SaisieDuLot> lot = saisie;
    pile->addWidget(ajouterTexte(bloc, libelleTitre(langue),
        {[lot, langue] { return lot.lire().titreDansLaLangue(langue); },
            [lot, langue](const QString& v) {
                SaisieDuLot s = lot.lire();
                s.setTitreDansLaLangue(langue, v);
                lot.ecrire(s);
            }},
        proprietes.titre, 1, lignesDuTitre));
    auto* legende = ajouterTexte(bloc, libelleLegende(langue),
        {[lot, langue] { return lot.lire().legendeDansLaLangue(langue); },
            [this, lot, langue](const QString& v) {
                SaisieDuLot s = lot.lire();
                s.setLegendeDansLaLangue(langue, v);
                lot.ecrire(s);
                relireLesCompteurs();
            }},
        proprietes.legende, 3, lignesDeLaLegende);
    // The counter is the hint under the field.
    auto* compteur = new QLabel(legende);
    compteur->setFont(police(StyleDeTexte::caption));
    compteur->setForegroundRole(QPalette::PlaceholderText);
    legende->layout()->addWidget(compteur);
    compteur->setObjectName(QStringLiteral("compteur"));
    legendes.insert(langue, legende);
    pile->addWidget(legende);
    auto* editeur = new TagEditor({[lot, langue] { return lot.lire().motsClesDansLaLangue(langue); },
                                      [lot, langue](const QStringList& v) {
                                          SaisieDuLot s = lot.lire();
                                          s.setMotsClesDansLaLangue(langue, v);
                                          lot.ecrire(s);
                                      }},
        traduire(QStringLiteral("Ajouter à toutes les photos")), identite, nullptr, nullptr, std::nullopt);
    editeursDeMotsCles.insert(langue, editeur);
    pile->addWidget(new LabeledField(libelleMotsClesCommuns(langue), editeur, std::nullopt, std::nullopt, bloc));
    return bloc;
}

void ChampsDuLot::construireClassement()
{
    Groupe* groupe = ajouterGroupe(QStringLiteral("Classement"), QStringLiteral(".classement"), false);
    const Liaison<SaisieDuLot> lot = saisie;
    categorie_ = new CategoryPicker(
        {[lot] { return lot.lire().categorie; }, [this](const QString& code) { choisirCategorie(code); }}, true,
        std::nullopt);
    sousCategorie_ = new CategoryPicker(
        {[lot] { return lot.lire().categorie2; }, [this](const QString& code) { choisirSousCategorie(code); }}, true,
        saisie.lire().categorie);
    origine_ = new MenuDeroulant(saisie.lire().origine, choixDOrigine(), true);
    connect(origine_, &MenuDeroulant::selectionModifiee, this, [this](const QVariant& valeur) {
        SaisieDuLot s = saisie.lire();
        s.origine = valeur.toString();
        saisie.ecrire(s);
    });
    groupe->lignes->addWidget(new LabeledField(traduire(QStringLiteral("Catégorie")), categorie_));
    groupe->lignes->addWidget(new LabeledField(traduire(QStringLiteral("Sous-catégorie")), sousCategorie_));
    groupe->lignes->addWidget(new LabeledField(traduire(QStringLiteral("Origine de l'image")), origine_));
}

void ChampsDuLot::construireLieu()
{
    Groupe* groupe = ajouterGroupe(QStringLiteral("Lieu et date"), QStringLiteral(".lieu"), false);
    const auto rangee = [groupe](int espacement) {
        auto* ligne = new QHBoxLayout;
        ligne->setSpacing(espacement);
        groupe->lignes->addLayout(ligne);
        return ligne;
    };
    QHBoxLayout* premiere = rangee(8);
    premiere->addWidget(ajouterTexte(groupe->contenu, traduire(QStringLiteral("Ville")),
        champDe(saisie, &SaisieDuLot::ville), &Photo::city, std::nullopt));
    premiere->addWidget(ajouterTexte(groupe->contenu, traduire(QStringLiteral("Région")),
        champDe(saisie, &SaisieDuLot::region), &Photo::region, std::nullopt));
    QHBoxLayout* deuxieme = rangee(8);
    deuxieme->addWidget(ajouterTexte(groupe->contenu, traduire(QStringLiteral("Pays")),
        champDe(saisie, &SaisieDuLot::pays), &Photo::country, std::nullopt));
    LabeledField* code = ajouterTexte(groupe->contenu, traduire(QStringLiteral("Code du pays")),
        champDe(saisie, &SaisieDuLot::codePays), &Photo::codePays, std::nullopt);
    code->setFixedWidth(110);
    deuxieme->addWidget(code);
    QHBoxLayout* troisieme = rangee(-1);
    // The box's text wraps beside the date picker in a narrow column; a click on it ticks the box.
    imposerDate_ = new QCheckBox(groupe->contenu);
    imposerDate_->setAccessibleName(traduire(QStringLiteral("Imposer la date de prise de vue")));
    libelleDeLaDate = new LibelleDuKit(traduire(QStringLiteral("Imposer la date de prise de vue")), groupe->contenu);
    libelleDeLaDate->setWordWrap(true);
    libelleDeLaDate->installEventFilter(this);
    date_ = new QDateEdit(groupe->contenu);
    date_->setCalendarPopup(true);
    connect(imposerDate_, &QCheckBox::toggled, this, [this](bool coche) {
        date_->setEnabled(coche);
        if (relecture)
            return;
        SaisieDuLot s = saisie.lire();
        s.imposerDate = coche;
        saisie.ecrire(s);
    });
    connect(date_, &QDateEdit::dateChanged, this, [this](QDate jour) {
        if (relecture)
            return;
        SaisieDuLot s = saisie.lire();
        const QTime heure = s.date.isValid() ? s.date.toLocalTime().time() : QTime(0, 0);
        s.date = QDateTime(jour, heure);
        saisie.ecrire(s);
    });
    troisieme->addWidget(imposerDate_);
    troisieme->addWidget(libelleDeLaDate, 1);
    troisieme->addWidget(date_);
}

void ChampsDuLot::construireAutorisations()
{
    Groupe* groupe = ajouterGroupe(QStringLiteral("Autorisations"), QStringLiteral(".autorisations"), false);
    const std::pair<QString, std::optional<bool> SaisieDuLot::*> rangees[] = {
        {QStringLiteral("Autorisation du modèle obtenue"), &SaisieDuLot::modele},
        {QStringLiteral("Autorisation de propriété obtenue"), &SaisieDuLot::propriete},
        {QStringLiteral("Usage éditorial seulement"), &SaisieDuLot::editorial},
    };
    for (const auto& [libelle, champ] : rangees) {
        auto* ligne = new QHBoxLayout;
        auto* titre = new LibelleDuKit(traduire(libelle), groupe->contenu);
        titre->setFont(police(StyleDeTexte::callout));
        titre->setWordWrap(true);
        ligne->addWidget(titre, 1);
        ligne->addSpacing(8);
        auto* boutons = new QButtonGroup(groupe->contenu);
        boutons->setExclusive(true);
        QList<QToolButton*> trois;
        const QString textes[] = {QStringLiteral("Inchangé"), QStringLiteral("Oui"), QStringLiteral("Non")};
        for (int i = 0; i < 3; ++i) {
            auto* bouton = new QToolButton(groupe->contenu);
            bouton->setText(traduire(textes[i]));
            bouton->setCheckable(true);
            boutons->addButton(bouton, i);
            ligne->addWidget(bouton);
            trois.append(bouton);
        }
        connect(boutons, &QButtonGroup::idClicked, this, [this, champ](int id) {
            SaisieDuLot s = saisie.lire();
            s.*champ = id == 0 ? std::nullopt : std::optional<bool>(id == 1);
            if (s.*champ != saisie.lire().*champ)
                saisie.ecrire(s);
        });
        troisEtats.append(trois);
        groupe->lignes->addLayout(ligne);
    }
    groupe->lignes->addWidget(ajouterTexte(groupe->contenu, traduire(QStringLiteral("Restrictions")),
        champDe(saisie, &SaisieDuLot::restrictions), &Photo::restrictions, std::nullopt));
}

void ChampsDuLot::construireDroits()
{
    Groupe* groupe = ajouterGroupe(QStringLiteral("Auteur et droits"), QStringLiteral(".droits"), false);
    const std::tuple<QString, QString SaisieDuLot::*, LecteurDeTexte> champs[] = {
        {QStringLiteral("Auteur"), &SaisieDuLot::auteur, &Photo::pseudonym},
        {QStringLiteral("Crédit"), &SaisieDuLot::credit, &Photo::credit},
        {QStringLiteral("Source"), &SaisieDuLot::source, &Photo::source},
        {QStringLiteral("Copyright"), &SaisieDuLot::copyright, &Photo::copyright},
    };
    for (const auto& [libelle, champ, propriete] : champs)
        groupe->lignes->addWidget(
            ajouterTexte(groupe->contenu, traduire(libelle), champDe(saisie, champ), propriete, std::nullopt));
}

void ChampsDuLot::mettreAJour(QList<std::shared_ptr<Photo>> photos, std::shared_ptr<const ResumeDuLot> resume,
    std::optional<Description> description)
{
    this->photos = std::move(photos);
    this->resume = std::move(resume);
    if (description != description_ || (description_ && !lignesDeDescription)) {
        description_ = std::move(description);
        construireDescription();
    }
    actualiser();
}

void ChampsDuLot::preparerDescription(Description description)
{
    if (resume || description == description_)
        return;
    description_ = std::move(description);
    construireDescription();
    relecture = true;
    for (const TexteLie& texte : std::as_const(textes))
        texte.champ->actualiser();
    for (TagEditor* editeur : std::as_const(editeursDeMotsCles))
        editeur->actualiser();
    relecture = false;
    relireLesCompteurs();
}

void ChampsDuLot::actualiser()
{
    relecture = true;
    const SaisieDuLot s = saisie.lire();
    for (const TexteLie& texte : std::as_const(textes))
        texte.champ->actualiser();
    for (TagEditor* editeur : std::as_const(editeursDeMotsCles))
        editeur->actualiser();
    categorie_->actualiser();
    sousCategorie_->mettreAJour(
        {[lot = saisie] { return lot.lire().categorie2; }, [this](const QString& code) { choisirSousCategorie(code); }},
        s.categorie);
    origine_->setSelection(s.origine);
    imposerDate_->setChecked(s.imposerDate);
    date_->setLocale(QLocale(Langues::nomDeLocale(langueCourante())));
    date_->setDisplayFormat(date_->locale().dateFormat(QLocale::ShortFormat));
    date_->setDate(s.date.toLocalTime().date());
    date_->setEnabled(s.imposerDate);
    const std::optional<bool>* drapeaux[] = {&s.modele, &s.propriete, &s.editorial};
    for (qsizetype i = 0; i < troisEtats.size(); ++i) {
        const std::optional<bool>& valeur = *drapeaux[i];
        troisEtats[i][!valeur ? 0 : (*valeur ? 1 : 2)]->setChecked(true);
    }
    relecture = false;
    relireLesInvites();
    relireLesCompteurs();
}

QString ChampsDuLot::invite(LecteurDeTexte propriete) const
{
    if (photos.isEmpty())
        return QString();
    if (resume) {
        if (const std::optional<bool> differe = resume->differe(propriete))
            return *differe ? valeursMultiples() : QString();
    }
    QSet<QString> valeurs;
    for (const std::shared_ptr<Photo>& photo : photos) {
        valeurs.insert(((*photo).*propriete)());
        if (valeurs.size() > 1)
            return valeursMultiples();
    }
    return QString();
}

void ChampsDuLot::relireLesInvites()
{
    for (const TexteLie& texte : std::as_const(textes))
        poserInvite(texte.champ, invite(texte.propriete));
}

void ChampsDuLot::relireLesCompteurs()
{
    if (!description_)
        return;
    const SaisieDuLot s = saisie.lire();
    for (auto it = legendes.cbegin(); it != legendes.cend(); ++it)
        if (auto* compteur = (*it)->findChild<QLabel*>(QStringLiteral("compteur")))
            compteur->setText(formaterTraduit(QStringLiteral("%d / %d caractères"),
                {longueur(s.legendeDansLaLangue(it.key())), description_->limiteLegende}));
}

void ChampsDuLot::choisirCategorie(const QString& code)
{
    SaisieDuLot s = saisie.lire();
    s.categorie = code;
    const auto sujet = MediaTopics::parCode().constFind(s.categorie2);
    if (sujet != MediaTopics::parCode().cend() && sujet->parent != code)
        s.categorie2.clear();
    saisie.ecrire(s);
}

void ChampsDuLot::choisirSousCategorie(const QString& code)
{
    SaisieDuLot s = saisie.lire();
    if (code.isEmpty())
        s.categorie2.clear();
    else
        std::tie(s.categorie, s.categorie2) = MediaTopics::avecParent(s.categorie, code);
    saisie.ecrire(s);
}

bool ChampsDuLot::estUnDeNosChamps(const QWidget* widget) const
{
    if (widget == nullptr)
        return false;
    for (const TexteLie& texte : textes)
        if (texte.champ->editeur() == widget)
            return true;
    return false;
}

void ChampsDuLot::surFocus(QWidget* ancien, QWidget* nouveau)
{
    // A window made inactive leaves no focus widget: the edit goes on and nothing is validated.
    // Another window made active keeps it too.
    if (nouveau == nullptr)
        return;
    // The menu bar lends the focus back (a menu closed with Escape, the Alt key): the edit goes
    // on until the focus leaves the menu bar for anything but the field.
    const auto estDuMenu
        = [](const QWidget* w) { return qobject_cast<const QMenuBar*>(w) != nullptr || qobject_cast<const QMenu*>(w); };
    if (estUnDeNosChamps(ancien) && qobject_cast<QMenuBar*>(nouveau) != nullptr) {
        pretALaBarre = ancien;
        return;
    }
    if (pretALaBarre && estDuMenu(ancien)) {
        if (estDuMenu(nouveau))
            return;
        const QPointer<QWidget> prete = std::exchange(pretALaBarre, nullptr);
        if (prete && nouveau != prete && nouveau->window() == prete->window())
            appelerValider();
        return;
    }
    pretALaBarre = nullptr;
    if (!estUnDeNosChamps(ancien) || nouveau->window() != ancien->window())
        return;
    appelerValider();
}

void ChampsDuLot::appelerValider()
{
    if (valider)
        valider();
}

bool ChampsDuLot::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == libelleDeLaDate && evenement->type() == QEvent::MouseButtonRelease) {
        imposerDate_->click();
        return true;
    }
    if (evenement->type() == QEvent::KeyPress && estUnDeNosChamps(qobject_cast<QWidget*>(objet))) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            appelerValider();
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

QToolButton* ChampsDuLot::choix(int rangee, Etat etat) const
{
    return troisEtats.value(rangee).value(static_cast<int>(etat));
}

QAbstractButton* ChampsDuLot::entete(const QString& suffixe) const
{
    for (const Groupe* groupe : groupes)
        if (groupe->suffixe == suffixe)
            return groupe->cadre->triangle();
    return nullptr;
}

bool ChampsDuLot::ouvert(const QString& suffixe) const
{
    for (const Groupe* groupe : groupes)
        if (groupe->suffixe == suffixe)
            return groupe->cadre->ouvert();
    return false;
}

ChampDeSaisie* ChampsDuLot::champ(const QString& libelle) const
{
    LabeledField* l = ligne(libelle);
    return l ? qobject_cast<ChampDeSaisie*>(l->contenu()) : nullptr;
}

LabeledField* ChampsDuLot::ligne(const QString& libelle) const
{
    for (const TexteLie& texte : textes)
        if (texte.ligne->titre()->text() == libelle)
            return texte.ligne;
    return nullptr;
}

TagEditor* ChampsDuLot::motsCles(MetadataLanguage langue) const
{
    return editeursDeMotsCles.value(langue);
}
