// A viewer library that has nothing but the two functions which every one must have.

extern "C" __declspec(dllexport) int pxDiagramWnd() { return 1; }
extern "C" __declspec(dllexport) int pxDisplayDiagram() { return 1; }
