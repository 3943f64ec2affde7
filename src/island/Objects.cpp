#include "island/Objects.h"

#include "core/db/DBMyProduct.h"

int Objects::getLevelFactor(int level) {
    return level * 4;
}

int Objects::getProductLevel(const DBMyProduct* row) {
    return row ? row->my_level / 4 : 0;
}

int Objects::getAgeValue(int level) {
    if (level >= 1 && level <= 3) return 0;
    if (level >= 4 && level <= 6) return 1;
    return 2;
}

int Objects::getAgeValue(const DBMyProduct* owned) {
    return getAgeValue(getProductLevel(owned));
}

std::string Objects::getAgeSuffix(int age) {
    switch (age) {
        case 0:
            return "a";
        case 2:
            return "c";
        default:
            return "b";
    }
}
