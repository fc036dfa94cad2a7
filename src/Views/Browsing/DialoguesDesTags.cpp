// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DialoguesDesTags.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Tags/CouleursDeTag.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every photo of the context; none when the read fails.
QList<std::shared_ptr<Photo>> toutesLesPhotos(ModelContext& contexte)
{
    return contexte.fetch<Photo>();
}

QList<std::shared_ptr<Photo>> photosDe(const QList<QUuid>& ids, ModelContext& contexte)
{
    auto resultat = photosAvecIdentifiants(QSet<QUuid>(ids.cbegin(), ids.cend()), contexte);
    return resultat ? *resultat : QList<std::shared_ptr<Photo>>{};
}

// The head of the tag dialogs, made on `dialogue`: a column (20 points of margin, 14 between
// items) with the headline `titre` over the name field, which shows `nom`, both added to it.
struct TeteDuDialogue {
    QVBoxLayout* pile;
    QLineEdit* champ;
};
TeteDuDialogue construireLaTete(QDialog* dialogue, const QString& titre, const QString& nom)
{
    auto* pile = new QVBoxLayout(dialogue);
    pile->setContentsMargins(20, 20, 20, 20);
    pile->setSpacing(14);
    auto* libelle = new QLabel(titre, dialogue);
    libelle->setFont(police(StyleDeTexte::headline));
    pile->addWidget(libelle);
    auto* champ = new QLineEdit(nom, dialogue);
    champ->setPlaceholderText(traduire(u"Nom du tag"_s));
    pile->addWidget(champ);
    return {pile, champ};
}

// The buttons at the end of `pile`: "Annuler", which rejects `dialogue`, and the action, the
// default button, which it returns.
QPushButton* ajouterLesBoutons(QDialog* dialogue, QVBoxLayout* pile, const QString& action)
{
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    auto* annuler = new QPushButton(traduire(u"Annuler"_s), dialogue);
    auto* bouton = new QPushButton(action, dialogue);
    bouton->setDefault(true);
    boutons->addWidget(annuler);
    boutons->addWidget(bouton);
    pile->addLayout(boutons);
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    return bouton;
}

} // namespace

DialoguesDesTags::DialoguesDesTags(
    QWidget* fenetre, Bibliotheque& bibliotheque, ListeDesEtiquettes& liste, QUndoStack* pile, QObject* parent)
    : QObject(parent), fenetre(fenetre), bibliotheque(bibliotheque), liste(liste), pile(pile)
{
}

DialoguesDesTags::~DialoguesDesTags()
{
    delete affiche.data();
}

QDialog* DialoguesDesTags::dialogueAffiche() const
{
    return affiche.data();
}

void DialoguesDesTags::ouvrir(const DialogueTag& dialogue)
{
    if (affiche) {
        QDialog* ancien = affiche.data();
        affiche.clear();
        ancien->disconnect(this);
        ancien->close();
        ancien->deleteLater();
    }
    const bool change = !(dialogue == dialogue_);
    dialogue_ = dialogue;
    switch (dialogue.cas) {
    case DialogueTag::Cas::aucun: break;
    case DialogueTag::Cas::creer: affiche = feuilleDeCreation(); break;
    case DialogueTag::Cas::renommer: affiche = dialogueDeRenommage(dialogue.tag); break;
    case DialogueTag::Cas::supprimer: affiche = confirmationDeSuppression(dialogue.tag); break;
    }
    if (affiche) {
        affiche->setWindowModality(Qt::WindowModal);
        // Dismissed by the system (Escape, closed): no dialog any more.
        connect(affiche.data(), &QDialog::finished, this, [this] { fermer(); });
        affiche->open();
    }
    if (change)
        Q_EMIT dialogueChange(dialogue_);
}

void DialoguesDesTags::fermer()
{
    ouvrir(DialogueTag::aucun());
}

QDialog* DialoguesDesTags::feuilleDeCreation()
{
    auto* feuille = new QDialog(fenetre);
    feuille->setObjectName(u"feuilleDeCreationDeTag"_s);
    feuille->setFixedWidth(340);
    const TeteDuDialogue tete = construireLaTete(feuille, traduire(u"Nouveau tag"_s), {});
    QVBoxLayout* pile = tete.pile;
    QLineEdit* champ = tete.champ;
    auto* groupe = new QVBoxLayout;
    groupe->setSpacing(6);
    auto* libelleCouleur = new QLabel(traduire(u"Couleur"_s), feuille);
    libelleCouleur->setFont(police(StyleDeTexte::callout));
    suivreLApparence(feuille,
        [feuille, libelleCouleur] { colorerLeTexte(libelleCouleur, Palette::texteSecondaire(feuille->palette())); });
    groupe->addWidget(libelleCouleur);
    auto* nuancier = new NuancierDeTag(std::nullopt, feuille);
    groupe->addWidget(nuancier, 0, Qt::AlignLeft);
    pile->addLayout(groupe);
    QPushButton* creer = ajouterLesBoutons(feuille, pile, traduire(u"Créer"_s));
    creer->setEnabled(false);

    auto couleurChoisie = std::make_shared<std::optional<CouleurDeTag>>();
    connect(nuancier, &NuancierDeTag::choixEcrit, feuille, [couleurChoisie, nuancier](std::optional<CouleurDeTag> c) {
        *couleurChoisie = c;
        nuancier->setChoix(c);
    });
    connect(champ, &QLineEdit::textChanged, creer,
        [creer](const QString& texte) { creer->setEnabled(nettoyerNomDEtiquette(texte).has_value()); });
    const auto valider = [this, champ, couleurChoisie] { creerTag(champ->text(), *couleurChoisie); };
    connect(creer, &QPushButton::clicked, this, valider);
    connect(champ, &QLineEdit::returnPressed, this, valider);
    return feuille;
}

QDialog* DialoguesDesTags::dialogueDeRenommage(const QString& tag)
{
    auto* dialogue = new QDialog(fenetre);
    dialogue->setObjectName(u"dialogueDeRenommageDeTag"_s);
    dialogue->setWindowTitle(traduire(u"Renommer le tag"_s));
    const TeteDuDialogue tete = construireLaTete(dialogue, traduire(u"Renommer le tag"_s), tag);
    QLineEdit* champ = tete.champ;
    champ->setMinimumWidth(260);
    QPushButton* renommer = ajouterLesBoutons(dialogue, tete.pile, traduire(u"Renommer"_s));
    connect(champ, &QLineEdit::textChanged, renommer,
        [this, renommer, tag](const QString& texte) { renommer->setEnabled(nomPermis(tag, texte)); });
    renommer->setEnabled(nomPermis(tag, tag));
    connect(renommer, &QPushButton::clicked, this, [this, champ, tag] {
        const QString nouveau = champ->text();
        fermer();
        renommerTag(tag, nouveau);
    });
    return dialogue;
}

QMessageBox* DialoguesDesTags::confirmationDeSuppression(const QString& tag)
{
    auto* boite = new QMessageBox(fenetre);
    boite->setObjectName(u"confirmationDeSuppressionDeTag"_s);
    boite->setIcon(QMessageBox::Warning);
    boite->setText(formaterTraduit(u"Supprimer le tag « %@ » ?"_s, {tag}));
    QPushButton* supprimer = boite->addButton(traduire(u"Supprimer"_s), QMessageBox::DestructiveRole);
    QPushButton* annuler = boite->addButton(traduire(u"Annuler"_s), QMessageBox::RejectRole);
    boite->setDefaultButton(annuler);
    boite->setEscapeButton(annuler);
    connect(supprimer, &QPushButton::clicked, this, [this, tag] {
        fermer();
        supprimerTag(tag);
    });
    return boite;
}

QString DialoguesDesTags::titreDeSuppression() const
{
    if (dialogue_.cas != DialogueTag::Cas::supprimer)
        return {};
    return formaterTraduit(u"Supprimer le tag « %@ » ?"_s, {dialogue_.tag});
}

bool DialoguesDesTags::nomPermis(const QString& ancien, const QString& nouveau) const
{
    const std::optional<QString> propre = nettoyerNomDEtiquette(nouveau);
    if (!propre)
        return false;
    const QStringList noms = liste.noms();
    return std::none_of(noms.cbegin(), noms.cend(),
        [&](const QString& nom) { return nom != ancien && memeTexteSansCasse(nom, *propre); });
}

void DialoguesDesTags::creerTag(const QString& nom, std::optional<CouleurDeTag> couleur)
{
    const DialogueTag dialogue = dialogue_;
    const std::optional<QString> tag = liste.ajouter(nom, couleur);
    if (dialogue.cas == DialogueTag::Cas::creer && tag && !dialogue.photos.isEmpty())
        Q_EMIT etiqueter(dialogue.photos, *tag);
    fermer();
}

bool DialoguesDesTags::renommerTag(const QString& ancien, const QString& nouveau)
{
    ModelContext& contexte = bibliotheque.container().mainContext();
    if (!liste.renommer(ancien, nouveau, bibliotheque.photos()))
        return false;
    const QString propre = nettoyerNomDEtiquette(nouveau).value_or(nouveau);
    Enregistrement::save(contexte);
    Q_EMIT apresRenommage(ancien, propre);
    ListeDesEtiquettes* l = &liste;
    ModelContext* c = &contexte;
    QPointer<DialoguesDesTags> moi(this);
    const auto renommer = [l, c, moi](const QString& de, const QString& vers) {
        if (!l->renommer(de, vers, toutesLesPhotos(*c)))
            return;
        Enregistrement::save(*c);
        if (moi)
            Q_EMIT moi->apresRenommage(de, vers);
    };
    Annulations::inscrire(
        u"Renommage du tag"_s, pile, [=] { renommer(propre, ancien); }, [=] { renommer(ancien, propre); });
    return true;
}

void DialoguesDesTags::supprimerTag(const QString& tag)
{
    ModelContext& contexte = bibliotheque.container().mainContext();
    const QList<std::shared_ptr<Photo>> photos = bibliotheque.photos();
    QHash<QUuid, QStringList> avant;
    for (const auto& photo : photos) {
        if (photo->etiquettes().contains(tag))
            avant.insert(photo->identifier(), photo->etiquettes());
    }
    const qsizetype position = liste.noms().indexOf(tag);
    const std::optional<CouleurDeTag> couleur = liste.couleur(tag);
    liste.supprimer(tag, photos);
    Enregistrement::save(contexte);
    Q_EMIT apresSuppression(tag);

    ListeDesEtiquettes* l = &liste;
    ModelContext* c = &contexte;
    QPointer<DialoguesDesTags> moi(this);
    const QList<QUuid> ids = avant.keys();
    Annulations::inscrire(
        u"Suppression du tag"_s, pile,
        [=] {
            // The tag back at its place, with its colour; each photo gets its former list whole.
            l->inserer(tag, position < 0 ? l->noms().size() : position, couleur);
            restaurerListe(avant, *c, &Photo::setEtiquettes);
        },
        [=] {
            l->supprimer(tag, photosDe(ids, *c));
            Enregistrement::save(*c);
            if (moi)
                Q_EMIT moi->apresSuppression(tag);
        });
}
