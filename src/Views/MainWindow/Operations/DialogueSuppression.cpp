// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/DialogueSuppression.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

// Supplies the wording of the Trash question to the general confirmation: the title follows the
// number of photos, while the message is the same for any number.
DialogueSuppression::DialogueSuppression(qsizetype nombre, std::function<void()> confirmer, QWidget* parent)
    : ConfirmationDestructive(titrePour(nombre),
        traduire(u"Les fichiers d'origine partent dans la Corbeille — jumeau RAW/JPEG et .xmp compris — et les photos "
                 u"quittent la bibliothèque. Ctrl+Z les remet."_s),
        traduire(u"Mettre à la Corbeille"_s), std::move(confirmer), parent)
{
    setObjectName(u"DialogueSuppression"_s);
}

QString DialogueSuppression::titrePour(qsizetype nombre)
{
    // Any count below 2 takes the singular; 4 gives "ces 4 photos".
    if (nombre < 2)
        return traduire(u"Mettre à la Corbeille le fichier de cette photo ?"_s);
    return formaterTraduit(u"Mettre à la Corbeille les fichiers de ces %d photos ?"_s, {nombre});
}
