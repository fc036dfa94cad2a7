// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/DialogueEffacement.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

// Supplies the erase question's wording, singular or plural by the number of photos, to the
// general confirmation, which does the rest.
DialogueEffacement::DialogueEffacement(qsizetype nombre, std::function<void()> confirmer, QWidget* parent)
    : ConfirmationDestructive(
        titrePour(nombre), messagePour(nombre), traduire(u"Effacer"_s), std::move(confirmer), parent)
{
    setObjectName(u"DialogueEffacement"_s);
}

// Static because the constructor calls it for the base class's arguments, before the object
// exists. One photo gives the singular and 3 give "ces 3 photos"; a count of 0 would also read as
// singular.
QString DialogueEffacement::titrePour(qsizetype nombre)
{
    if (nombre < 2)
        return traduire(u"Effacer les métadonnées de cette photo ?"_s);
    return formaterTraduit(u"Effacer les métadonnées de ces %d photos ?"_s, {nombre});
}

// Both texts go whole to the translation and differ only in how they name the photos: a change to
// one needs the same change in the other, and in their translations.
QString DialogueEffacement::messagePour(qsizetype nombre)
{
    if (nombre < 2)
        return traduire(u"Toutes les métadonnées sont vidées — description, classement, lieu, autorisations, auteur et "
                        u"droits —, et la photo redevient « À traiter ». La date de prise de vue et le GPS, "
                        u"enregistrés par l'appareil, restent ; l'auteur et les droits reprennent vos valeurs par "
                        u"défaut."_s);
    return traduire(u"Toutes les métadonnées sont vidées — description, classement, lieu, autorisations, auteur et "
                    u"droits —, et les photos redeviennent « À traiter ». La date de prise de vue et le GPS, "
                    u"enregistrés par l'appareil, restent ; l'auteur et les droits reprennent vos valeurs par "
                    u"défaut."_s);
}
