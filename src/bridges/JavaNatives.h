// Makes the library's natives reachable from the Java part. Each class's handlers hand their
// work to the engine thread before they touch game state.
#pragma once

void registerJavaNatives();
