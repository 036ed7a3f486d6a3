// The page's cases (page_cases.mjs) in firefox.
import {pageSuite} from './page_cases.mjs';

pageSuite('firefox');
