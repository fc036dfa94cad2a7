// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ProprietesDeLangue.h"

#include "Models/Vocabulaires/MetadataLanguage.h"

// Gives, for a metadata language, the Photo member pointers that read and write its title, caption
// and keywords, from one static table handed out by reference, so that callers can treat the
// languages with the same code.
const ProprietesDeLangue& ProprietesDeLangue::de(MetadataLanguage langue)
{
    // In declaration order of the languages.
    static const ProprietesDeLangue table[] = {
        {&Photo::titre, &Photo::setTitre, &Photo::captionEN, &Photo::setCaptionEN, &Photo::tagsEN, &Photo::setTagsEN},
        {&Photo::titreFR, &Photo::setTitreFR, &Photo::captionFR, &Photo::setCaptionFR, &Photo::tagsFR,
            &Photo::setTagsFR},
        {&Photo::titreAllemand, &Photo::setTitreAllemand, &Photo::legendeAllemand, &Photo::setLegendeAllemand,
            &Photo::motsClesAllemand, &Photo::setMotsClesAllemand},
        {&Photo::titreEspagnol, &Photo::setTitreEspagnol, &Photo::legendeEspagnol, &Photo::setLegendeEspagnol,
            &Photo::motsClesEspagnol, &Photo::setMotsClesEspagnol},
        {&Photo::titreChinois, &Photo::setTitreChinois, &Photo::legendeChinois, &Photo::setLegendeChinois,
            &Photo::motsClesChinois, &Photo::setMotsClesChinois},
    };
    // The enum's value is the row index: a language added or moved in the enum needs its row here
    // at the same position.
    return table[static_cast<int>(langue)];
}
